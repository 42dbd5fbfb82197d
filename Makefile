# The two commands: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install what is missing first (Debian 12, as root or through sudo).

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: run test build deps clean

run: build
	$(BUILD_DIR)/Kalvorin

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR) -j$(JOBS)

deps:
	@scripts/install-deps

clean:
	rm -rf $(BUILD_DIR)
