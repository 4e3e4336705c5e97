/*
 * Checks when ClearGoal takes on a ball near our goal and where it then kicks. capableNow covers
 * the decision: the ball's resting place, team-mates, rolling balls and goal kicks. generateGoal
 * covers the kick: the first call picks a clearing point in field coordinates, and later calls aim
 * at that same point until reset. Parameters are written before a skill is built, so each
 * variation gets a new skill from clearGoal.
 */
#include "Behavior/ClearGoal/ClearGoal.hh"

#include "Localizer/Localizer.hh"
#include "Shape/Lines.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"
#include "support/Skills.hh"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// The agent near our goal (midpoint (-15, 0)) facing their goal.
class ClearGoalTest : public ::testing::Test {
protected:
  ClearGoalTest() { scene.me(-10, 0); }

  nalt::rf<vorn::ClearGoal> clearGoal(std::string const& params = "") {
    testsupport::useSkillConf("ClearGoal", params);
    return new vorn::ClearGoal("skill", "tree");
  }

  /// The kick direction of the goal, turned into the field frame.
  V kickDirGlobal(nalt::rf<nalt::StateNode> const& goal) const {
    // The goal holds a direction in the agent's frame, so it is only rotated, not shifted by the
    // agent's position.
    return scene.localizer().rotateLocalToGlobal(goal->getVector("TargetKickDir"));
  }

  PlayerScene scene;
};

} // namespace

TEST_F(ClearGoalTest, ActsWhenTheBallWillRestNearOurGoal) {
  nalt::rf<vorn::ClearGoal> skill = clearGoal();
  // More than distance decides: the third ball is nearer the midpoint than the second (3.16 m
  // against 3.26 m) but refused for lying farther aside.
  struct Case {
    char const* what;
    double x, y;
    bool capable;
  } const cases[] = {
      {"2.9 m from the midpoint", -12.1, 0, true},
      {"3.2 m away, within the zone", -12.6, 2.2, true},
      {"3.2 m away, 2.6 m aside", -13.2, 2.6, false},
      {"far out", -8, 0, false},
  };
  for (Case const& c : cases) {
    scene.ball(c.x, c.y);
    EXPECT_EQ(c.capable, testsupport::capableNow(*skill)) << c.what;
  }
  // Where it will rest counts, not where it is.
  scene.ball(-8, 0).velocity(-6.3, 0);
  // The agent leaves the line y = 0 along which the ball rolls, since a ball whose path passes the
  // agent is left alone.
  scene.me(-14, 3);
  EXPECT_TRUE(testsupport::capableNow(*skill));
  // A smaller zone and distance.
  scene.me(-10, 0);
  scene.ball(-12.1, 0);
  // The same ball was accepted with the defaults; at 2.9 m it is now beyond both the distance and
  // the zone.
  EXPECT_FALSE(
      testsupport::capableNow(*clearGoal("<chargedist>2</chargedist><chargezone length='2' width='2'/>")));
}

TEST_F(ClearGoalTest, LeavesTheBallToPassingTeamMatesAndRollingBalls) {
  nalt::rf<vorn::ClearGoal> skill = clearGoal();
  scene.ball(-12.5, 0);
  ASSERT_TRUE(testsupport::capableNow(*skill));
  // A team-mate nearer the rest point, even lying.
  scene.mate(4, -13, 0).lying();
  // The mate is 0.5 m from the ball, the agent 2.5 m.
  EXPECT_FALSE(testsupport::capableNow(*skill));
  // Removed so that the next refusal can come only from the rolling ball.
  scene.mate(4).dead();
  // A ball whose path passes the agent.
  scene.ball(-9, 1).velocity(-6, 0);
  EXPECT_FALSE(testsupport::capableNow(*skill));
  // Our goal kick only when it is configured to take it.
  scene.ball(-12.5, 0);
  scene.playMode(nalt::Types::GOAL_KICK_US);
  EXPECT_TRUE(testsupport::capableNow(*skill));
  // Without the parameter the kick is taken. Both 0 and 2 refuse it, so being non-zero is not
  // enough.
  EXPECT_FALSE(testsupport::capableNow(*clearGoal("<takegoalkick>0</takegoalkick>")));
  EXPECT_FALSE(testsupport::capableNow(*clearGoal("<takegoalkick>2</takegoalkick>")));
}

TEST_F(ClearGoalTest, KicksTowardAPointTenMetresBeyondTheBallNeverBackTowardOurGoalLine) {
  // The point is the ball plus 10 m along the line from agent to ball, with any backward x part
  // removed. From (-11, -1) that line is (-1, 1); without the -1 it is (0, 1), giving (-12, 10).
  // From (-11, 0) nothing is left, so +x is used.
  struct Case {
    char const* what;
    V me, point;
  } const cases[] = {
      {"behind the ball", {-13, -1, 0}, {-12 + 10 / std::sqrt(2.0), 10 / std::sqrt(2.0), 0}},
      {"ahead of the ball: straight aside", {-11, -1, 0}, {-12, 10, 0}},
      {"level with it, ahead: toward their goal", {-11, 0, 0}, {-2, 0, 0}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    scene.me(c.me.x(), c.me.y());
    scene.ball(-12, 0);
    // A new skill for each case, because a used one would keep the previous clearing point.
    nalt::rf<vorn::ClearGoal> skill = clearGoal();
    // A z of -1 marks that no point has been chosen yet.
    EXPECT_EQ(-1, skill->getClearingPoint().z());
    nalt::rf<nalt::StateNode> goal = skill->generateGoal(0, 0);
    EXPECT_EQ(testsupport::goalNames({"Type", "TargetKickDir*"}), testsupport::variableNames(*goal));
    EXPECT_EQ("Kick", testsupport::textOf(*goal, "Type"));
    EXPECT_LT((skill->getClearingPoint() - c.point).norm(), 1e-9);
    EXPECT_LT((kickDirGlobal(goal) - (c.point - V(-12, 0, 0)).normalized()).norm(), 1e-9);
    EXPECT_NEAR(1, goal->getVector("TargetKickDir").norm(), 1e-12);
  }
}

TEST_F(ClearGoalTest, TheClearingPointIsKeptUntilReset) {
  scene.debugger().start();
  scene.me(-13, 0);
  scene.ball(-12, 0);
  nalt::rf<vorn::ClearGoal> skill = clearGoal();
  skill->generateGoal(0, 0);
  EXPECT_LT((skill->getClearingPoint() - V(-2, 0, 0)).norm(), 1e-9);
  // The ball moves on: the point stays; the kick turns toward it from where the ball is now.
  scene.ball(-12, 2);
  nalt::rf<nalt::StateNode> goal = skill->generateGoal(1, 0);
  EXPECT_LT((skill->getClearingPoint() - V(-2, 0, 0)).norm(), 1e-9);
  EXPECT_LT((kickDirGlobal(goal) - V(10, -2, 0).normalized()).norm(), 1e-9);
  // Each generateGoal call draws one line and the debugger keeps them, so index 1 belongs to the
  // second call.
  auto lines = scene.debugger().shapesOf<nalt::LineSegment>();
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("ClearGoal", lines[1]->getName());
  EXPECT_LT((lines[1]->getStart() - V(-12, 2, 0)).norm(), 1e-9);
  EXPECT_LT((lines[1]->getEnd() - V(-2, 0, 0)).norm(), 1e-9);
  skill->reset();
  EXPECT_EQ(-1, skill->getClearingPoint().z());
  // Chosen afresh from the agent at (-13, 0) through the ball at (-12, 2), hence the direction (1,
  // 2).
  skill->generateGoal(0, 0);
  EXPECT_LT((skill->getClearingPoint() - (V(-12, 2, 0) + 10 * V(1, 2, 0).normalized())).norm(), 1e-9);
}
