#include "Debugger/Debugger.hh"
#include "Shape/Lines.hh"
#include "support/RecordingDebugger.hh"

#include <gtest/gtest.h>

#include <stdexcept>

using Eigen::Vector3d;
using Eigen::Vector4d;
using nalt::rf;
using testsupport::RecordingDebugger;

namespace {

class Debugger : public ::testing::Test {
protected:
  void TearDown() override { nalt::SDebugger::destroy(); }
};

// Counts its own destruction, to see how long the debugger keeps a shape.
struct CountedShape : nalt::Shape {
  explicit CountedShape(int* deletions) : d_deletions(deletions) {}
  ~CountedShape() override { ++*d_deletions; }
  int* d_deletions;
};

TEST_F(Debugger, RecordingDebuggerIsInstalledAsTheProcessWideOne) {
  EXPECT_THROW(nalt::SDebugger::getInstance(), std::runtime_error);

  nalt::SDebugger::initialize<RecordingDebugger>();
  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  EXPECT_EQ(&debugger, &RecordingDebugger::installed());

  // Before start nothing is enabled; the verbose flag is what was last set.
  EXPECT_FALSE(debugger.isEnabled());
  EXPECT_FALSE(debugger.isVerbose());
  debugger.setVerbose(true);
  EXPECT_TRUE(debugger.isVerbose());
  EXPECT_FALSE(debugger.isEnabled());

  char program[] = "player", option[] = "-vh", host[] = "127.0.0.1";
  char* argv[] = {program, option, host, nullptr};
  debugger.init(3, argv);
  debugger.start();
  EXPECT_TRUE(debugger.isEnabled());
  EXPECT_EQ((std::vector<std::string>{"player", "-vh", "127.0.0.1"}), RecordingDebugger::installed().args());

  // Installing again starts afresh.
  RecordingDebugger& fresh = RecordingDebugger::install();
  EXPECT_FALSE(fresh.isEnabled());
  EXPECT_TRUE(fresh.args().empty());
}

TEST_F(Debugger, EachShiftedValueIsOneDebugCall) {
  RecordingDebugger& debugger = RecordingDebugger::install();
  nalt::Debugger& base = debugger;
  base << 1.5 << "boom!" << 42u;
  base << Vector3d(1, 2, 3) << "\n";

  std::ostringstream vector;
  vector << Vector3d(1, 2, 3);
  EXPECT_EQ((std::vector<std::string>{"1.5", "boom!", "42", vector.str(), "\n"}), debugger.texts());
  EXPECT_EQ("1\n2\n3", vector.str());
}

TEST_F(Debugger, DrawnShapesOutliveTheirBuilders) {
  RecordingDebugger& debugger = RecordingDebugger::install();
  int deletions = 0;
  debugger.draw(new CountedShape(&deletions));
  debugger.drawForPeriod(new CountedShape(&deletions), 3.0);
  debugger.drawUntil(
      new nalt::LineSegment(Vector3d(0, 0, 0), Vector3d(1, 0, 0), Vector4d(0, 0, 1, 1), "AgentFrame.x", 2),
      12.5);
  EXPECT_EQ(0, deletions);

  ASSERT_EQ(3u, debugger.drawings().size());
  EXPECT_EQ(RecordingDebugger::Mode::NOW, debugger.drawings()[0].mode);
  EXPECT_EQ(RecordingDebugger::Mode::FOR_PERIOD, debugger.drawings()[1].mode);
  EXPECT_EQ(3.0, debugger.drawings()[1].time);
  EXPECT_EQ(RecordingDebugger::Mode::UNTIL, debugger.drawings()[2].mode);
  EXPECT_EQ(12.5, debugger.drawings()[2].time);
  ASSERT_EQ(1u, debugger.shapesOf<nalt::LineSegment>().size());
  EXPECT_EQ("AgentFrame.x", debugger.shapesOf<nalt::LineSegment>()[0]->getName());

  debugger.clear();
  EXPECT_EQ(2, deletions);
}

} // namespace
