/*
 * Fixes the exact text that each kind of event gives for logging, built from behaviour type, name
 * and, for step events, the step number.
 */
#include "Event/Event.hh"

#include <gtest/gtest.h>

using namespace nalt;

namespace {

TEST(Event, TextForms) {
  CurrentStepStartEvent current("Kick", "kick1", 2);
  EXPECT_EQ(2u, current.d_step);
  EXPECT_EQ("Kick::kick1 - run current step (2) started", current.toString());
  EXPECT_EQ("Kick::kick1 - run next step (3) started", NextStepStartEvent("Kick", "kick1", 3).toString());
  EXPECT_EQ("W::win - run last chosen children started", LastChosenStartEvent("W", "win").toString());
  EXPECT_EQ("W::win - achieveGoal started", AchieveGoalStartEvent("W", "win").toString());
  EXPECT_EQ("W::win - achieveGoal successfull", AchieveGoalSuccessEvent("W", "win").toString());
  EXPECT_EQ("W::win: fail", BehaviorEvent("W", "win", ": fail").toString());
  EXPECT_EQ("NaltEvent", NaltEvent().toString());
  // Held through the base type, so the text shows that toString is virtual. Eigen prints a column
  // vector with one component per line.
  rf<NaltEvent> beam = new BeamEvent(Eigen::Vector3d(1, 2, 3));
  EXPECT_EQ("Beam: 1\n2\n3", beam->toString());
}

} // namespace
