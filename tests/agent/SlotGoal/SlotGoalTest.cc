#include "SlotGoal/SlotGoal.hh"

#include <gtest/gtest.h>

#include <string>

namespace {

double mean(nalt::rf<nalt::StateNode> const& goal, char const* name) {
  return goal->getMean(name);
}

// A goal is rewritten every cycle; a child that keeps a variable of it past the cycle still holds
// the value it read, while the goal holds the new one.
TEST(SlotGoal, RewritesInPlaceWhatOnlyItHoldsAndRenewsWhatOthersHold) {
  vorn::SlotGoal goal("Type", "Walk", {"X", "Y"});
  nalt::rf<nalt::StateNode> const tree = goal.goal();
  nalt::StateVarNode const* x = goal.goal()->findVar("X").get();
  goal.set(0, 1.5);
  EXPECT_EQ(tree, goal.goal());
  EXPECT_EQ(x, goal.goal()->findVar("X").get()) << "rewritten in place";
  EXPECT_EQ(1.5, mean(tree, "X"));
  EXPECT_EQ(0.0, mean(tree, "Y"));

  nalt::rf<nalt::StateVarNode> keptX = tree->findVar("X");
  nalt::rf<nalt::StateVarNode> keptType = tree->findVar("Type");
  goal.set(0, -2);
  goal.setText("Kick");
  EXPECT_EQ(1.5, keptX->getMean());
  EXPECT_EQ("Walk", keptType->getTextValue());
  EXPECT_EQ(-2.0, mean(tree, "X"));
  EXPECT_EQ("Kick", tree->findVar("Type")->getTextValue());
  EXPECT_EQ("X", tree->findVar("X")->getName());

  // Once let go, the renewed variables are rewritten in place again.
  keptX.destroy();
  keptType.destroy();
  nalt::StateVarNode const* renewed = tree->findVar("X").get();
  goal.set(0, 4);
  goal.setText("Dribble");
  EXPECT_EQ(renewed, tree->findVar("X").get());
  EXPECT_EQ(4.0, mean(tree, "X"));
  EXPECT_EQ("Dribble", tree->findVar("Type")->getTextValue());
  EXPECT_EQ(4.0, goal.get(0));
  EXPECT_EQ("Dribble", goal.getText());
}

} // namespace
