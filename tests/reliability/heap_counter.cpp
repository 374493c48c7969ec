// The allocation counter: with the address sanitizer through its allocator hooks, else
// by standing in for the C library's allocation functions (operator new calls malloc).
#include "tests/reliability/heap_counter.h"

#include <atomic>
#include <cstddef>

namespace {

std::atomic<bool> counting = false;
std::atomic<long> allocations = 0;

void noteAllocation() {
    if (counting) ++allocations;
}

}  // namespace

void startCountingAllocations() {
    allocations = 0;
    counting = true;
}
void stopCountingAllocations() { counting = false; }
long countedAllocations() { return allocations; }

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook interface (its header ships with clang only).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*,
                                                                              std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace {

const bool hooked = [] {
    return __sanitizer_install_malloc_and_free_hooks(
               [](const volatile void*, std::size_t) { noteAllocation(); }, [](const volatile void*) {}) != 0;
}();

}  // namespace

#else

extern "C" {
// glibc's own allocator under the counting one; its names are glibc's.
// NOLINTBEGIN(bugprone-reserved-identifier)
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* old, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
// NOLINTEND(bugprone-reserved-identifier)

void* malloc(std::size_t size) {
    noteAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    noteAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* old, std::size_t size) {
    noteAllocation();
    return __libc_realloc(old, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    noteAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    noteAllocation();
    *out = __libc_memalign(alignment, size);
    return *out == nullptr ? 12 : 0;  // ENOMEM
}
}

#endif
