#ifndef TESTS_SUPPORT_COUNTINGNEWOPERATORS_HH
#define TESTS_SUPPORT_COUNTINGNEWOPERATORS_HH

// Replaces every form of operator new and delete of a test program with ones on malloc and free that
// count while support/CountingNew.hh says so. Include it in exactly one source file of the program, a
// file of its own: it is not in the shared test library, where it would replace the operators of every
// test program (and hide the sanitizers' own), and next to a new expression the compiler would take the
// replacement delete for a mismatched one.

#include "support/CountingNew.hh"

#include <cstdlib>
#include <new>

namespace testsupport {

inline void* allocate(std::size_t size) noexcept {
  if (countingAllocations)
    ++countedAllocations;
  return std::malloc(size ? size : 1);
}

inline void* allocateOrThrow(std::size_t size) {
  if (void* p = allocate(size))
    return p;
  throw std::bad_alloc();
}

} // namespace testsupport

// Every form, so that no block is taken by one allocator and given back to another.
void* operator new(std::size_t size) {
  return testsupport::allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
  return testsupport::allocateOrThrow(size);
}
void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
  return testsupport::allocate(size);
}
void* operator new[](std::size_t size, std::nothrow_t const&) noexcept {
  return testsupport::allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::nothrow_t const&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::nothrow_t const&) noexcept {
  std::free(p);
}

#endif
