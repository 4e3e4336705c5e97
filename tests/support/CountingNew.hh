#ifndef TESTS_SUPPORT_COUNTINGNEW_HH
#define TESTS_SUPPORT_COUNTINGNEW_HH

namespace testsupport {

inline bool countingAllocations = false;
inline long countedAllocations = 0;

/// Counts the heap allocations of the code between the two calls, in a test program that has the
/// counting operator new (support/CountingNewOperators.hh).
inline void startCountingAllocations() {
  countedAllocations = 0;
  countingAllocations = true;
}

/// The number of allocations since the start.
inline long stopCountingAllocations() {
  countingAllocations = false;
  return countedAllocations;
}

} // namespace testsupport

#endif
