/*
 * Follows the debugger through its life: reading options, starting, queueing shapes, redrawing at
 * each think end and being destroyed. The tests watch it from three sides: datagrams reaching a
 * local visualiser, lines on standard error and the destruction of queued shapes. Options only
 * take effect at start, and until a start succeeds nothing is queued or sent. A redraw ends with
 * one buffer swap, so counting swaps counts redraws.
 */
#include "RoboVizFixture.hh"

#include "Debugger/RoboVizDebugger.hh"
#include "support/Visualiser.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nalt::rf;
using nalt::RoboVizDebugger;
using nalt::Shape;
using robovizdebuggertest::RoboVizDebuggerTest;
using robovizdebuggertest::swap;
using testsupport::Visualiser;

namespace {

/// Counts its own destruction, to see when the debugger lets go of it.
struct CountedShape : Shape {
  // Being no drawable kind, it makes each redraw print one line with its name, which shows when it
  // was drawn.
  CountedShape(std::string const& name, int* deletions)
      : Shape(Eigen::Vector4d(1, 0, 0, 1), name), d_deletions(deletions) {}
  // The counter belongs to the test and must outlive the shape.
  ~CountedShape() override { ++*d_deletions; }
  int* d_deletions;
};

TEST_F(RoboVizDebuggerTest, WithoutStartNothingIsOpenedQueuedOrSent) {
  Visualiser visualiser;
  init({"-vh", "127.0.0.1", "-vp", visualiser.port()});
  EXPECT_FALSE(debugger().isEnabled());

  int deletions = 0;
  // The debugger holds the only reference, so a shape it does not queue is destroyed at once.
  debugger().draw(new CountedShape("Ball", &deletions));
  debugger().drawForPeriod(new CountedShape("Ball", &deletions), 10);
  // Nobody would ever release shapes queued now.
  EXPECT_EQ(2, deletions);
  EXPECT_EQ("", thinkEnd());
  EXPECT_TRUE(visualiser.received().empty());
}

TEST_F(RoboVizDebuggerTest, EveryThinkEndSendsTheSwapOfTheAgentsOwnSet) {
  Visualiser visualiser;
  startOn(visualiser);
  thinkEnd();
  thinkEnd();
  EXPECT_EQ((std::vector<std::string>{swap("L.A7"), swap("L.A7")}), visualiser.received());

  // A side not yet known files as the right side's.
  world().setSide(nalt::Types::UNKNOWN_SIDE);
  // Redraws directly, without the think end signal, and picks up the side as it is now.
  debugger().reDraw();
  EXPECT_EQ(std::vector<std::string>{swap("R.A7")}, visualiser.received());

  // Starting again changes nothing: still one swap per think end.
  debugger().start();
  // A second connection to the signal would show here as a second swap.
  thinkEnd();
  EXPECT_EQ(std::vector<std::string>{swap("R.A7")}, visualiser.received());
}

TEST_F(RoboVizDebuggerTest, ShapeDrawnOnceGoesOutInOneRedrawAndIsThenReleased) {
  Visualiser visualiser;
  startOn(visualiser);
  int deletions = 0;
  debugger().draw(new CountedShape("First", &deletions));
  debugger().draw(new CountedShape("Second", &deletions));

  // Shapes go out in the order they were queued.
  EXPECT_EQ(unsupported("First") + unsupported("Second"), thinkEnd());
  EXPECT_EQ(2, deletions);
  EXPECT_EQ("", thinkEnd());
  // Two redraws, two swaps; the unsupported shapes themselves send no datagram.
  EXPECT_EQ(2u, visualiser.received().size());
}

TEST_F(RoboVizDebuggerTest, TimedShapeGoesOutWhileTheSinglePrecisionTimeHasNotPassedItsEnd) {
  Visualiser visualiser;
  startOn(visualiser);
  int deletions = 0;
  // 10.2 as a float is a little below 10.2: the end is compared with the time as a float.
  double const end = static_cast<float>(10.2);
  at(10.0);
  debugger().drawUntil(new CountedShape("Until", &deletions), end);
  // A period of 0 ends at the present time, 10.0, which is not yet passed, so the shape still goes
  // out once.
  debugger().drawForPeriod(new CountedShape("Now", &deletions), 0);
  EXPECT_EQ(unsupported("Until") + unsupported("Now"), thinkEnd());

  at(10.1);
  EXPECT_EQ(unsupported("Until"), thinkEnd());
  // Only the shape that ended at 10.0 has been released.
  EXPECT_EQ(1, deletions);

  at(10.2);
  // As a float the time equals the end exactly; compared as a double, 10.2 would already lie past
  // it.
  EXPECT_EQ(unsupported("Until"), thinkEnd());

  at(10.22);
  EXPECT_EQ("", thinkEnd());
  EXPECT_EQ(2, deletions);
  // One swap for each of the four think ends, whether or not a shape was left to draw.
  EXPECT_EQ(4u, visualiser.received().size());
}

TEST_F(RoboVizDebuggerTest, OptionsAreReadWhereverTheyStandAndAMissingValueIsIgnored) {
  Visualiser visualiser;
  // The unknown -u is passed over, and the later -vp replaces the port 3.
  init({"-vh", "127.0.0.1", "-u", "-vp", "3", "-vp", visualiser.port()});
  testing::internal::CaptureStderr();
  init({"-t", "Vorn", "-vp"});
  EXPECT_EQ("(RoboVizDebugger::init) -vp needs a value; ignored\n", testing::internal::GetCapturedStderr());
  // An option in the value's place is no port: the option is read as one.
  testing::internal::CaptureStderr();
  // Here -vp takes no value and leaves the port alone, while -vh is still read and changes the
  // host.
  init({"-vp", "-vh", "no-such-visualiser-host"});
  EXPECT_EQ("(RoboVizDebugger::init) -vp needs a value, not the option -vh; ignored\n",
            testing::internal::GetCapturedStderr());
  // Puts the host back. The port from the first call still holds, because options add up over
  // several calls of init.
  init({"-vh", "127.0.0.1"});

  testing::internal::CaptureStderr();
  debugger().start();
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(debugger().isEnabled());
  thinkEnd();
  // The swap arriving here shows that neither faulty -vp disturbed the port.
  EXPECT_EQ(std::vector<std::string>{swap("L.A7")}, visualiser.received());
}

TEST_F(RoboVizDebuggerTest, FailedStartLeavesItDisabledAndMayBeRetried) {
  Visualiser visualiser;
  init({"-vh", "127.0.0.1", "-vp", "no-such-visualiser-port"});
  testing::internal::CaptureStderr();
  debugger().start();
  // rfind with position 0 tests for a prefix; the rest of the message comes from the system's
  // resolver.
  EXPECT_EQ(0u, testing::internal::GetCapturedStderr().rfind("getaddrinfo:", 0));
  EXPECT_FALSE(debugger().isEnabled());
  thinkEnd();

  // Only the port needs replacing before the retry.
  init({"-vp", visualiser.port()});
  startOn(visualiser);
  thinkEnd();
  EXPECT_EQ(std::vector<std::string>{swap("L.A7")}, visualiser.received());

  // Gone, it no longer listens to the think end.
  nalt::SDebugger::destroy();
  // The signal outlives the debugger, so a connection left behind would call into a destroyed
  // object.
  thinkEnd();
  EXPECT_TRUE(visualiser.received().empty());
}

TEST_F(RoboVizDebuggerTest, SetNamesCarrySideShirtNumberAndShapeName) {
  // A dot within the name is kept as it is.
  EXPECT_EQ("L.A7.Lines.3D", debugger().getSetName(std::string("Lines.3D")));
  EXPECT_EQ("L.A7", debugger().getSetName(std::string()));
  // A shape made without a name gets Extra, whereas an empty string in the line above adds no last
  // part at all.
  EXPECT_EQ("L.A7.Extra", debugger().getSetName(rf<Shape>(new Shape())));
  EXPECT_EQ("L.A7.Pass", debugger().getSetName(rf<Shape>(new Shape(Eigen::Vector4d(0, 0, 0, 1), "Pass"))));
  world().setSide(nalt::Types::RIGHT);
  EXPECT_EQ("R.A7.Kick", debugger().getSetName(std::string("Kick")));
}

} // namespace
