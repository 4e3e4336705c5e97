#ifndef TESTS_SUPPORT_TESTCLOCK_HH
#define TESTS_SUPPORT_TESTCLOCK_HH

#include "Clock/Clock.hh"

namespace testsupport {

/// A clock whose time the test sets; update leaves it alone.
class TestClock : public nalt::Clock {
public:
  void update() override {}

  void setTime(double time) {
    d_dt = time - d_time;
    d_time = time;
  }
};

} // namespace testsupport

#endif
