// Counts the heap allocations of a benchmark program. Include it in the program's one source file:
// it replaces the C library's allocation entry points for the whole program.
#ifndef BENCH_ALLOCATIONS_HH
#define BENCH_ALLOCATIONS_HH

#include <cstddef>

namespace benchsupport {

/// malloc, calloc and realloc calls so far.
inline std::size_t s_allocations = 0;

} // namespace benchsupport

// Every heap allocation goes through malloc (operator new and Eigen's dynamic matrices alike): count
// them on the way to the C library's own allocator.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
  ++benchsupport::s_allocations;
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  ++benchsupport::s_allocations;
  return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
  ++benchsupport::s_allocations;
  return __libc_realloc(p, size);
}

void free(void* p) {
  __libc_free(p);
}
}

#endif
