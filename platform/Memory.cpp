#include "platform/Memory.h"

#include <cstdint>
#include <cstdlib> // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

#if defined(__linux__)

namespace {

// Below a megabyte, the C library's heap serves a picture as well.
constexpr std::size_t kSmallest = 1024 * 1024;
// The size of a large page: the memory starts at such a boundary so that each whole 2 MiB of it can be one.
constexpr std::size_t kLargePage = 2 * 1024 * 1024;

} // namespace

// Asks for large pages where whole ones fit (fewer, larger faults) and for every page at once. The memory
// holds exactly the bytes asked for: a large page is used only inside them, so none is held in vain.
void* TakePictureMemory(std::size_t bytes) {
    if (bytes < kSmallest)
        return nullptr;
    const std::size_t reserved = bytes + kLargePage;
    void* mapping = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(mapping);
    const std::uintptr_t start = (begin + kLargePage - 1) & ~(kLargePage - 1);
    if (start > begin)
        ::munmap(mapping, start - begin);
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t end = (start + bytes + page - 1) & ~(page - 1);
    if (begin + reserved > end)
        ::munmap(reinterpret_cast<void*>(end), begin + reserved - end);
    void* memory = reinterpret_cast<void*>(start);
#if defined(MADV_HUGEPAGE)
    ::madvise(memory, bytes, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
    ::madvise(memory, bytes, MADV_POPULATE_WRITE);
#endif
    return memory;
}

void GiveBackPictureMemory(void* memory, std::size_t bytes) {
    if (memory)
        ::munmap(memory, bytes);
}

#else

void* TakePictureMemory(std::size_t) {
    return nullptr;
}

void GiveBackPictureMemory(void*, std::size_t) {}

#endif
