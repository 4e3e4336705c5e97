/*
 * Runs one decision of the ArmsDown behaviour and checks each joint's angle three ways: in the
 * static table, as the Angle in the slot's goal, and through the speed the joint finally gets.
 */
#include "Behavior/ArmsDown/ArmsDown.hh"
#include "support/JointTree.hh"

#include <cmath>

using nalt::Types;

namespace {

class ArmsDownTest : public testsupport::JointFixture {};

TEST_F(ArmsDownTest, EachSlotHoldsItsJointsAngle) {
  start(jointMovers() + "<behavior id=\"win\" type=\"ArmsDown\">" + jointSlots() + "</behavior>");
  nalt::rf<nalt::Behavior> win = build();
  receive(3.0, "PlayOn");
  std::array<double, Types::NJOINTS> speeds = decide(win);
  for (unsigned joint = 0; joint < Types::NJOINTS; ++joint) {
    SCOPED_TRACE(Types::nameOf(Types::Joint(joint)));
    double angle = 0;
    // In degrees: 20 for LEG2 and LEG5, -40 for LEG4, -90 for ARM1, and 0 for the rest.
    if (joint == Types::LLEG2 || joint == Types::LLEG5 || joint == Types::RLEG2 || joint == Types::RLEG5)
      angle = 0.3490658503988659;
    else if (joint == Types::LLEG4 || joint == Types::RLEG4)
      angle = -0.6981317007977318;
    else if (joint == Types::LARM1 || joint == Types::RARM1)
      angle = -1.5707963267948966;
    EXPECT_EQ(angle, vorn::ArmsDown::angleOf(joint));
    nalt::rf<nalt::StateNode> goal = win->generateGoal(0, joint);
    ASSERT_EQ(1u, goal->getChild(0)->getChild(0)->size());
    nalt::rf<nalt::StateVarNode> var = goal->findVar("Angle");
    ASSERT_TRUE(var);
    EXPECT_EQ(angle, var->getLow());
    EXPECT_EQ(angle, var->getHigh());
    // The joint moves toward it at the proportional move's own gain, within its limits.
    nalt::rf<nalt::Joint> record = model().getJoint(Types::Joint(joint));
    // Only the movement is clamped to the joint's limits; the goal above keeps the unclamped
    // angle. A joint at 0 with target -1.571 gets speed -0.393.
    double target = std::max(record->d_min, std::min(record->d_max, angle));
    EXPECT_NEAR(0.25 * (target - record->getAngle()), speeds[joint], 1e-15);
  }
}

} // namespace
