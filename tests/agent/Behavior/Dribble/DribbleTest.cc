#include "Behavior/Dribble/Dribble.hh"

#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"
#include "support/Skills.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using nalt::Types;
using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// The ball at rest 6 m before their end line, so the sideways weight is one half; the agent 0.2 m
/// beside it facing their goal, close enough to face the dribble target.
class DribbleTest : public ::testing::Test {
protected:
  DribbleTest() {
    scene.me(9, 0.7);
    scene.ball(9, 0.5);
  }

  nalt::rf<vorn::Dribble> dribble(std::string const& params = "") {
    testsupport::useSkillConf("Dribble", params);
    return new vorn::Dribble("skill", "tree");
  }

  V global(V const& local) const { return scene.localizer().localToGlobal(local, true); }
  V local(V const& global) const { return scene.localizer().globalToLocal(global, true); }
  /// Where the agent faces: the dribble target while the ball is within 0.25 m.
  V faced(nalt::rf<nalt::StateNode> const& goal) const { return global(goal->getVector("FaceDir")); }

  PlayerScene scene;
};

} // namespace

TEST_F(DribbleTest, CapableInOpenPlayWhileNoTeamMateTakesTheBall) {
  nalt::rf<vorn::Dribble> skill = dribble();
  for (Types::PlayMode mode :
       {Types::KICKOFF_THEM, Types::FREEKICK_THEM, Types::GOAL_KICK_THEM, Types::GOAL_KICK_US,
        Types::CORNER_KICK_THEM, Types::KICKIN_THEM, Types::KICKOFF_US}) {
    scene.playMode(mode);
    EXPECT_FALSE(testsupport::capableNow(*skill)) << Types::nameOf(mode);
  }
  scene.playMode(Types::PLAY_ON);
  EXPECT_TRUE(testsupport::capableNow(*skill));
  scene.mate(7, 9.1, 0.5);
  EXPECT_FALSE(testsupport::capableNow(*skill));
}

TEST_F(DribbleTest, AimsInFrontOfTheirGoalOnTheBallsSide) {
  scene.debugger().start();
  nalt::rf<vorn::Dribble> skill = dribble();
  EXPECT_EQ(3.0, skill->getSpread());
  nalt::rf<nalt::StateNode> goal = skill->generateGoal(0, 0);
  EXPECT_EQ(testsupport::goalNames({"Type", "TargetPos*", "FaceDir*"}), testsupport::variableNames(*goal));
  EXPECT_EQ("Dribble", testsupport::textOf(*goal, "Type"));
  // 3 m before the goal, half the spread to the ball's side.
  EXPECT_LT((faced(goal) - V(12, 1.5, 0)).norm(), 1e-9);
  std::set<std::string> names;
  for (auto const& drawing : scene.debugger().drawings())
    names.insert(drawing.shape->getName());
  EXPECT_EQ((std::set<std::string>{"Dribble.Target", "Dribble.Divergence", "Dribble.Line", "Dribble.WalkPos",
                                   "Dribble.PreAvoidPos"}),
            names);
  // Without spread both sides meet in the middle.
  EXPECT_LT((faced(dribble("<spread>0</spread>")->generateGoal(0, 0)) - V(12, 0, 0)).norm(), 1e-9);

  // Near their goal, in the penalty area, the aim comes close to the goal and the axis.
  scene.me(14.5, 0.7);
  scene.ball(14.5, 0.5);
  double d = 0.25;
  double w = std::atan(d - 3) / M_PI + 0.5;
  EXPECT_LT((faced(skill->generateGoal(0, 0)) - V(15 - d, 3 * w, 0)).norm(), 1e-9);
  // By their end line beside the goal: back to 3 m in front of it.
  scene.debugger().clear();
  scene.me(14.5, 9.2);
  scene.ball(14.5, 9);
  EXPECT_LT((faced(skill->generateGoal(0, 0)) - V(12, 0, 0)).norm(), 1e-9);
  for (auto const& drawing : scene.debugger().drawings())
    EXPECT_NE("Dribble.Target", drawing.shape->getName());
}

TEST_F(DribbleTest, BendsTheAimAroundTheOpponentInTheLaneNearestTheAgent) {
  // Beyond the target and behind the ball: not in the lane.
  scene.opponent(7, 13, 1.8);
  scene.opponent(8, 8.5, 0.4);
  nalt::rf<vorn::Dribble> skill = dribble();
  EXPECT_LT((faced(skill->generateGoal(0, 0)) - V(12, 1.5, 0)).norm(), 1e-9);

  scene.opponent(6, 11.5, 1.2);
  scene.opponent(5, 10.5, 1.3);
  V ball = local(V(9, 0.5, 0));
  V lane = local(V(12, 1.5, 0)) - ball;
  V at = scene.opponent(5).record()->getPositionLocal();
  V onLane = nalt::Math::linePointClosestToPoint(ball, lane, at, true);
  V away = (onLane - V(at.x(), at.y(), 0)).normalized();
  V target = 2 * (at + std::min(0.33 * at.norm(), 1.0) * away);
  target.z() = 0;
  EXPECT_LT((skill->generateGoal(0, 0)->getVector("FaceDir") - target).norm(), 1e-9);
}

TEST_F(DribbleTest, WalksOnThroughABallLinedUpInFront) {
  nalt::rf<vorn::Dribble> skill = dribble();
  scene.me(9, 0.5);
  scene.ball(9.3, 0.4);
  nalt::rf<nalt::StateNode> goal = skill->generateGoal(0, 0);
  V rest = local(V(9.3, 0.4, 0));
  EXPECT_LT((goal->getVector("TargetPos") - 2 * rest.normalized()).norm(), 1e-9);
  double d = (15 - 9.3) / 2;
  EXPECT_LT((faced(goal) - V(15 - d, 3 * (std::atan(d - 3) / M_PI + 0.5), 0)).norm(), 1e-9);
  // 0.12 m aside: it goes behind the ball first.
  scene.ball(9.3, 0.38);
  EXPECT_LT(skill->generateGoal(0, 0)->getVector("TargetPos").norm(), 0.5);
}

TEST_F(DribbleTest, TurnsFromTheWalkPositionToTheTargetAsTheBallComesNear) {
  nalt::rf<vorn::Dribble> skill = dribble();
  // The ball 0.5 m to the right: the facing point is halfway between target and walk position.
  scene.me(9, 1);
  nalt::rf<nalt::StateNode> goal = skill->generateGoal(0, 0);
  V walk = goal->getVector("TargetPos");
  EXPECT_LT((goal->getVector("FaceDir") - (local(V(12, 1.5, 0)) + walk) / 2).norm(), 1e-9);
  // 0.75 m away it faces the walk position.
  scene.me(9, 1.25);
  goal = skill->generateGoal(0, 0);
  EXPECT_LT((goal->getVector("FaceDir") - goal->getVector("TargetPos")).norm(), 1e-9);
  EXPECT_TRUE(goal->getVector("TargetPos").allFinite());
}
