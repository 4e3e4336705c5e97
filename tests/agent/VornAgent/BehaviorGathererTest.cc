/*
 * Drives vorn::BehaviorGatherer by two routes: events handed straight to its handler, and events
 * emitted on the static achieveGoal_success_signal of nalt::Behavior, which reach it only between
 * connect and disconnect. Either way the ids end up in one list, read with getIds or emptied with
 * take.
 */
#include "VornAgent/BehaviorGatherer.hh"
#include "Behavior/Behavior.hh"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

void succeed(std::string const& type, std::string const& id) {
  nalt::Behavior::achieveGoal_success_signal.emit(new nalt::AchieveGoalSuccessEvent(type, id));
}

TEST(BehaviorGatherer, KeepsTheNamesAfterTheFirstDotNewestFirst) {
  vorn::BehaviorGatherer gatherer;
  struct Case {
    std::string type;
    std::string id;
  } const events[] = {
      {"Kick", "attack.kick"},
      {"WalkTo", "walk"},
      {"Pass", "a.b.c"},
      {"Beam", "tree."},
      // Left out: housekeeping types and the get-up motions.
      {"Dummy", "t.container"},
      {"PIDMoveJointTo", "t.pid0"},
      {"Broadcast", "t.broadcast"},
      {"LookAround", "t.look"},
      {"ArmsDown", "t.arms"},
      {"JointTrajectories", "standup.front-traj"},
      {"JointTrajectories", "standup.backtraj"},
  };
  for (Case const& e : events)
    gatherer.handler(new nalt::AchieveGoalSuccessEvent(e.type, e.id));
  // The prefix goes up to the first dot only: "a.b.c" leaves "b.c", "walk" has no dot and stays
  // whole, and "tree." leaves an empty name that is still kept.
  EXPECT_THAT(gatherer.getIds(), ElementsAre("", "b.c", "walk", "kick"));

  EXPECT_THAT(gatherer.take(), ElementsAre("", "b.c", "walk", "kick"));
  EXPECT_THAT(gatherer.getIds(), IsEmpty());
}

TEST(BehaviorGatherer, CollectsOnlyWhileConnected) {
  vorn::BehaviorGatherer gatherer;
  succeed("Kick", "t.before");
  EXPECT_THAT(gatherer.getIds(), IsEmpty());

  gatherer.connect();
  // The second connect must not register the handler twice, or the two events below would give
  // four names.
  gatherer.connect();
  EXPECT_TRUE(gatherer.isConnected());
  succeed("Kick", "t.kick");
  succeed("Pass", "t.pass");
  EXPECT_THAT(gatherer.getIds(), ElementsAre("pass", "kick"));

  gatherer.disconnect();
  succeed("Kick", "t.after");
  EXPECT_THAT(gatherer.getIds(), ElementsAre("pass", "kick"));
}

TEST(BehaviorGatherer, ADeadGathererIsNoLongerCalled) {
  auto gatherer = std::make_unique<vorn::BehaviorGatherer>();
  gatherer->connect();
  gatherer.reset();
  // The signal is static and outlives the gatherer, so a slot left behind would make the emit
  // below call into a destroyed object.
  EXPECT_TRUE(nalt::Behavior::achieveGoal_success_signal.empty());
  succeed("Kick", "t.kick");
}

} // namespace
