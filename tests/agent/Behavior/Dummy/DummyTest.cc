/*
 * Checks that a Dummy built directly has a fixed five-by-five grid of slots, reports the same
 * capability in each play mode tried, and generates a goal whose innermost node is empty.
 */
#include "Behavior/Dummy/Dummy.hh"
#include "support/JointTree.hh"

#include <stdexcept>

namespace {

class DummyTest : public testsupport::JointFixture {};

TEST_F(DummyTest, FiveStepsOfFiveSlotsAlwaysCapable) {
  start("");
  nalt::rf<vorn::Dummy> dummy = new vorn::Dummy("box", "t");
  ASSERT_EQ(5u, dummy->d_tree->size());
  for (nalt::rf<nalt::AST::Node> const& step : *dummy->d_tree)
    EXPECT_EQ(5u, step->size());
  // Indices count from zero, so 4, 4 is the last slot; a 5 in either place must throw.
  dummy->addToSlot(new vorn::Dummy("inner", "t"), 4, 4);
  EXPECT_THROW(dummy->addToSlot(new vorn::Dummy("inner", "t"), 5, 0), std::runtime_error);
  EXPECT_THROW(dummy->addToSlot(new vorn::Dummy("inner", "t"), 0, 5), std::runtime_error);

  for (char const* mode : {"BeforeKickOff", "PlayOn", "Goal_Left"}) {
    receive(2, mode);
    nalt::ConfidenceInterval capability =
        dummy->getCapability(dummy->getCurrentState(), new nalt::StateNode());
    EXPECT_EQ(0.5, capability.d_value);
    EXPECT_EQ(0.2, capability.d_spread);
  }
  nalt::rf<nalt::StateNode> goal = dummy->generateGoal(3, 2);
  // Asserted, because the next check reaches into the first child.
  ASSERT_EQ(1u, goal->size());
  EXPECT_EQ(0u, goal->getChild(0)->getChild(0)->size());
}

} // namespace
