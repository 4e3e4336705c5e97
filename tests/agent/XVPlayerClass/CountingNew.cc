// The heap's calls counted, in a file of their own: inlined next to a new expression the replacement
// operator delete would look mismatched to the compiler.
#include <cstdlib>
#include <new>

bool countAllocations = false;
int allocations = 0;

void* operator new(std::size_t size) {
  if (countAllocations)
    ++allocations;
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
