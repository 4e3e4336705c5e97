/*
 * Checks that a leg swing reads twelve speeds from its configuration, gives one to each child slot
 * and keeps the decision engine committed for a tenth of a second. configure() writes the behavior
 * tree that build() then creates, and decide() yields the resulting speed for each joint.
 * Malformed speeds must fail while the tree is being built.
 */
#include "Behavior/SwingLeg/SwingLeg.hh"
#include "support/JointTree.hh"

#include <gmock/gmock.h>
#include <stdexcept>

using nalt::Types;

namespace {

class SwingLegTest : public testsupport::JointFixture {
protected:
  /// "win", a SwingLeg with `speeds`, moves the leg joints 2 to 13 through MoveJoint children.
  void configure(std::string const& speeds) {
    std::string xml = "<behavior id=\"win\" type=\"SwingLeg\"><param><speeds>" + speeds + "</speeds></param>";
    // Slot s refers to the behavior that moves joint s + 2, so slots 0 to 11 cover joints 2 to 13.
    for (int slot = 0; slot < 12; ++slot)
      xml += "<slot index=\"0-" + std::to_string(slot) + "\"><behavior refid=\"move" +
             std::to_string(slot + 2) + "\"/></slot>";
    xml += "</behavior>";
    for (int joint = 2; joint < 14; ++joint)
      xml += "<behavior id=\"move" + std::to_string(joint) + "\" type=\"MoveJoint\"><param><joint>" +
             std::to_string(joint) + "</joint></param></behavior>";
    start(xml);
  }
};

TEST_F(SwingLegTest, GivesEachSlotItsSpeedAndHoldsTheEngineForATenthOfASecond) {
  // The blanks at both ends and the line break show that any such whitespace may separate the
  // numbers.
  configure(" 0.1 -0.2 0.3\n-0.4 0.5 -0.6 0.7 -0.8 0.9 -1 1.1 -1.2 ");
  nalt::rf<nalt::Behavior> win = build();
  receive(10.0, "PlayOn");
  std::array<double, Types::NJOINTS> speeds = decide(win);
  // Slot 5, for example, expects -0.1 * 6 = -0.6 at joint 7.
  for (int slot = 0; slot < 12; ++slot)
    EXPECT_DOUBLE_EQ((slot % 2 ? -0.1 : 0.1) * (slot + 1), speeds[slot + 2]) << slot;
  EXPECT_EQ(-1.2, win->generateGoal(0, 11)->getMean("Speed"));

  struct Cycle {
    double now;
    // 0.05 s after the start it is still committed; at exactly 0.1 s it is released.
    bool committed;
  } cycles[] = {{10.05, true}, {10.1, false}};
  for (Cycle const& c : cycles) {
    receive(c.now, "PlayOn");
    win->update();
    EXPECT_EQ(c.committed, win->d_committed) << c.now;
  }
}

TEST_F(SwingLegTest, SpeedsMustBeTwelveNumbers) {
  // One too few, one too many, a word, a number too large for a double, and nothing.
  for (char const* speeds : {"1 2 3 4 5 6 7 8 9 10 11", "1 2 3 4 5 6 7 8 9 10 11 12 13",
                             "1 2 3 4 5 6 x 8 9 10 11 12", "1 2 3 4 5 6 7 8 9 10 11 1e999", ""}) {
    SCOPED_TRACE(speeds);
    configure(speeds);
    try {
      build();
      // Doesn't leave the test, so TearDown() below still runs before the next configuration is
      // started.
      ADD_FAILURE() << "built";
    } catch (std::runtime_error const& e) {
      EXPECT_THAT(e.what(),
                  testing::StartsWith("SwingLeg: \"/speeds\" of behavior 'win' in behavior tree 't' must "
                                      "be twelve numbers, not \"" +
                                      std::string(speeds) + "\""));
    }
    TearDown();
  }
  start("<behavior id=\"win\" type=\"SwingLeg\"/>");
  EXPECT_THROW(build(), std::runtime_error);
}

} // namespace
