#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "support/Messages.hh"

#include <gtest/gtest.h>
#include <stdexcept>

using nalt::Clock;
using nalt::Cochlea;
using nalt::RC3DClock;
using nalt::Singleton;

namespace {

class ClockTest : public ::testing::Test {
protected:
  ClockTest() { Singleton<Cochlea>::initialize(); }
  ~ClockTest() override { Singleton<Cochlea>::destroy(); }

  // Decodes a message with the given time perceptor text and advances the clock; returns what
  // the clock wrote on stderr.
  std::string step(std::string const& time) {
    Singleton<Cochlea>::getInstance().update(testsupport::parseMessage(time + "(GS (t 0.00))"));
    ::testing::internal::CaptureStderr();
    clock.update();
    return ::testing::internal::GetCapturedStderr();
  }

  RC3DClock clock;
};

TEST_F(ClockTest, FollowsTheServerTime) {
  EXPECT_EQ(0, clock.getTime());
  EXPECT_EQ(0, clock.getDt());
  // The first time starts the count: nothing was skipped, however long the server ran before.
  EXPECT_EQ("", step("(time (now 471.56))"));
  EXPECT_EQ(471.56, clock.getTime());
  EXPECT_EQ(0, clock.getDt());
  step("(time (now 10.00))");

  EXPECT_EQ("", step("(time (now 10.02))"));
  EXPECT_NEAR(0.02, clock.getDt(), 1e-12);
  // 10.06 - 10.02 is not below 0.04 in double precision: one message went unread.
  EXPECT_EQ("Skipping messages! dt: 0.04\n", step("(time (now 10.06))"));
  EXPECT_EQ(10.06, clock.getTime());
  EXPECT_EQ(10.06 - 10.02, clock.getDt());
}

TEST_F(ClockTest, NoTimeLeavesTheClockAlone) {
  step("(time (now 10.00))");
  step("(time (now 10.02))");
  for (char const* time : {"", "(time (now 0))", "(time (now nan))", "(time (step 0.02))"})
    EXPECT_EQ("", step(time)) << time;
  EXPECT_EQ(10.02, clock.getTime());
  EXPECT_NEAR(0.02, clock.getDt(), 1e-12);
}

TEST_F(ClockTest, TimeGoingBackIsTakenSilently) {
  step("(time (now 10.00))");
  EXPECT_EQ("", step("(time (now 9.5))"));
  EXPECT_EQ(9.5, clock.getTime());
  EXPECT_EQ(-0.5, clock.getDt());
}

TEST(ClockWithoutCochlea, Throws) {
  Singleton<Cochlea>::destroy();
  Singleton<Clock>::initialize<RC3DClock>();
  EXPECT_THROW(Singleton<Clock>::getInstance().update(), std::runtime_error);
  Singleton<Clock>::destroy();
}

} // namespace
