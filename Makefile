# The two commands: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install what is missing first (Debian 12, as root or through sudo).

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: run test build deps clean fuzz test-sanitize bench install package

run: build
	$(BUILD_DIR)/kalvorin

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR) -j$(JOBS)

deps:
	@scripts/install-deps

# Fuzzes the tactic-file reader for FUZZ_SECONDS seconds (clang, libFuzzer, ASan + UBSan).
fuzz: deps
	scripts/fuzz $(FUZZ_SECONDS)

# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them.
test-sanitize: deps
	scripts/test-sanitize

# Benchmarks against a bare Qt window, in Release.
bench: deps
	bench/run

# Installs the program, its launcher and its icon under PREFIX (default /usr/local).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# Builds the Debian package $(BUILD_DIR)/kalvorin_<version>_<arch>.deb.
package: build
	cmake --build $(BUILD_DIR) --target package

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-fuzz build-bench
