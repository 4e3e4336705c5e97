// Counts the heap allocations of a program (a benchmark, or a test that no allocation may happen in).
// Include it in one source file of the program: it replaces the C library's allocation entry points
// for the whole program. Not in a build with AddressSanitizer, which owns malloc.
#ifndef TESTS_SUPPORT_COUNTINGMALLOC_HH
#define TESTS_SUPPORT_COUNTINGMALLOC_HH

#include <cstddef>

namespace testsupport {

/// malloc, calloc and realloc calls so far.
inline std::size_t s_mallocCalls = 0;

} // namespace testsupport

// Every heap allocation goes through malloc (operator new and Eigen's dynamic matrices alike): count
// them on the way to the C library's own allocator.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
  ++testsupport::s_mallocCalls;
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  ++testsupport::s_mallocCalls;
  return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
  ++testsupport::s_mallocCalls;
  return __libc_realloc(p, size);
}

void free(void* p) {
  __libc_free(p);
}
}

#endif
