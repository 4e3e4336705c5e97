#include "Behavior/DribbleOpponent/DribbleOpponent.hh"

#include "Localizer/Localizer.hh"
#include "Shape/Round.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"
#include "support/Skills.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using nalt::Types;
using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// Their goal midpoint is (15, 0), their corner flags (15, +-10), ours (-15, +-10).
class DribbleOpponentTest : public ::testing::Test {
protected:
  DribbleOpponentTest() { scene.me(0, 0); }

  nalt::rf<vorn::DribbleOpponent> dribble(std::string const& params = "") {
    testsupport::useSkillConf("DribbleOpponent", params);
    return new vorn::DribbleOpponent("skill", "tree");
  }

  V global(V const& local) const { return scene.localizer().localToGlobal(local, true); }

  /// The target a rule chooses, in the field frame; the rule's answer and flag through the others.
  V ruleTarget(bool (vorn::DribbleOpponent::*rule)(V&, bool&), vorn::DribbleOpponent& skill, bool& chose,
               bool& turnFirst) {
    V target(0, 0, 0);
    chose = (skill.*rule)(target, turnFirst);
    return global(target);
  }

  PlayerScene scene;
};

} // namespace

TEST_F(DribbleOpponentTest, WalkSettingsOutOfRangeAreRefusedAtConstruction) {
  struct Case {
    char const* params;
    char const* named;
  } const cases[] = {
      {"<minspeed>1.2</minspeed>", "minspeed"},
      {"<minspeed>-0.1</minspeed><startturnatdist>0</startturnatdist>", "minspeed"},
      {"<startturnatdist>0.5</startturnatdist><fullyturnbydist>0.5</fullyturnbydist>", "fullyturnbydist"},
      {"<brakedist>0</brakedist>", "brakedist"},
  };
  for (Case const& c : cases) {
    try {
      dribble(c.params);
      ADD_FAILURE() << c.params << " accepted";
    } catch (std::runtime_error const& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.named)) << c.params << ": " << e.what();
    }
  }
  nalt::rf<vorn::DribbleOpponent> skill = dribble();
  EXPECT_EQ(0.9, skill->getWalk().minSpeed);
  EXPECT_EQ(0.5, skill->getWalk().brakeDist);
  EXPECT_EQ(0.5, skill->getWalk().startTurnDist);
  EXPECT_EQ(0.0, skill->getWalk().fullyTurnedDist);
  EXPECT_EQ(1.0, skill->getMaxSpeed());
}

TEST_F(DribbleOpponentTest, StandsAsideForSetPiecesTeamMatesAndOpponentsOnTheBall) {
  scene.ball(0.5, 0);
  nalt::rf<vorn::DribbleOpponent> skill = dribble();
  for (Types::PlayMode mode :
       {Types::KICKOFF_THEM, Types::FREEKICK_THEM, Types::GOAL_KICK_THEM, Types::GOAL_KICK_US,
        Types::CORNER_KICK_THEM, Types::KICKIN_THEM, Types::KICKOFF_US}) {
    scene.playMode(mode);
    EXPECT_FALSE(testsupport::capableNow(*skill)) << Types::nameOf(mode);
  }
  scene.playMode(Types::PLAY_ON);
  EXPECT_TRUE(testsupport::capableNow(*skill));
  // An opponent at the ball on its goal side blocks; on the agent's side it does not.
  scene.opponent(3, 0.9, 0.1);
  EXPECT_FALSE(testsupport::capableNow(*skill));
  EXPECT_TRUE(testsupport::capableNow(*dribble("<minoppdist>0.4</minoppdist>")));
  scene.opponent(3, 0.2, 0.1);
  EXPECT_TRUE(testsupport::capableNow(*skill));
  // A ball coming to rest at their goal is played whoever stands at it.
  scene.me(12, 0);
  scene.ball(13.8, 0);
  scene.opponent(3, 14, 0);
  EXPECT_TRUE(testsupport::capableNow(*skill));
  scene.mate(9, 13.6, 0);
  EXPECT_FALSE(testsupport::capableNow(*skill));
}

TEST_F(DribbleOpponentTest, FromTheirCornerItTurnsBackAcrossTheField) {
  scene.debugger().start();
  scene.me(14, -9);
  scene.ball(14.5, -9.5);
  nalt::rf<vorn::DribbleOpponent> skill = dribble();
  bool chose, turnFirst = true;
  EXPECT_LT(
      (ruleTarget(&vorn::DribbleOpponent::checkFromPosts, *skill, chose, turnFirst) - V(-15, 10, 0)).norm(),
      1e-9);
  EXPECT_TRUE(chose);
  EXPECT_FALSE(turnFirst);
  // The goal's target is kept a metre inside the field.
  skill->generateGoal(0, 0);
  auto circles = scene.debugger().shapesOf<nalt::Circle>();
  ASSERT_EQ(1u, circles.size());
  EXPECT_EQ("Dribble.Opp", circles[0]->getName());
  EXPECT_LT((circles[0]->getCentre() - V(-14, 9, 0)).norm(), 1e-9);
  scene.ball(14.5, 9.5);
  EXPECT_LT(
      (ruleTarget(&vorn::DribbleOpponent::checkFromPosts, *skill, chose, turnFirst) - V(-15, -10, 0)).norm(),
      1e-9);
  scene.ball(13.5, 8.5);
  ruleTarget(&vorn::DribbleOpponent::checkFromPosts, *skill, chose, turnFirst);
  EXPECT_FALSE(chose);
}

TEST_F(DribbleOpponentTest, AThroughBallIntoTheGateOfTheirGoal) {
  // Facing along the side line, the ball to the right: the step points at their goal.
  scene.me(5, 0, M_PI / 2);
  scene.ball(6, 0);
  nalt::rf<vorn::DribbleOpponent> skill = dribble();
  bool chose, turnFirst = true;
  EXPECT_LT(
      (ruleTarget(&vorn::DribbleOpponent::checkThroughBall, *skill, chose, turnFirst) - V(8, 0, 0)).norm(),
      1e-9);
  EXPECT_TRUE(chose);
  EXPECT_FALSE(turnFirst);
  // An opponent exactly at the end of the step does not cut it off; one on it does.
  scene.opponent(4, 8, 0);
  ruleTarget(&vorn::DribbleOpponent::checkThroughBall, *skill, chose, turnFirst);
  EXPECT_TRUE(chose);
  scene.opponent(5, 7, 0.3);
  ruleTarget(&vorn::DribbleOpponent::checkThroughBall, *skill, chose, turnFirst);
  EXPECT_FALSE(chose);
  scene.opponent(5).dead();
  // Switched off, or the ball in our half: never.
  ruleTarget(&vorn::DribbleOpponent::checkThroughBall, *dribble("<enabletb>0</enabletb>"), chose, turnFirst);
  EXPECT_FALSE(chose);
  scene.ball(-1, 0);
  ruleTarget(&vorn::DribbleOpponent::checkThroughBall, *skill, chose, turnFirst);
  EXPECT_FALSE(chose);
  // A step past the gate: turn first.
  scene.ball(5, 1);
  turnFirst = false;
  ruleTarget(&vorn::DribbleOpponent::checkThroughBall, *skill, chose, turnFirst);
  EXPECT_FALSE(chose);
  EXPECT_TRUE(turnFirst);
}

TEST_F(DribbleOpponentTest, FacingIntoTheGateTheThroughBallKeepsTheAgentsOwnPlace) {
  scene.me(5, 0);
  scene.ball(5.5, 0.3);
  nalt::rf<vorn::DribbleOpponent> skill = dribble();
  V target(1, 2, 0);
  bool turnFirst = true;
  EXPECT_TRUE(skill->checkThroughBall(target, turnFirst));
  EXPECT_EQ(V(1, 2, 0), target);
  EXPECT_FALSE(turnFirst);
  // So the target is the agent's own place: the walk faces where it goes, never 0/0.
  nalt::rf<nalt::StateNode> goal = skill->generateGoal(0, 0);
  EXPECT_EQ(testsupport::goalNames({"Dir*", "Pos*", "FaceDir*", "Speed"}), testsupport::variableNames(*goal));
  V dir = goal->getVector("Dir");
  EXPECT_TRUE(dir.allFinite());
  EXPECT_EQ(dir, goal->getVector("Pos"));
  EXPECT_LT((goal->getVector("FaceDir") - dir.normalized()).norm(), 1e-9);
  // Facing away from the gate is not facing into it.
  scene.me(5, 0, M_PI);
  scene.ball(4.5, 0);
  EXPECT_FALSE(skill->checkThroughBall(target, turnFirst));
}

TEST_F(DribbleOpponentTest, NearTheirEndOrASideLineItGoesForTheGoal) {
  nalt::rf<vorn::DribbleOpponent> skill = dribble();
  struct Case {
    double x, y;
    bool chose;
  } const cases[] = {{9.5, 0, true}, {8.5, 0, false}, {0, 9.5, true}, {0, -8.5, false}};
  for (Case const& c : cases) {
    scene.ball(c.x, c.y);
    bool chose, turnFirst = false;
    V target = ruleTarget(&vorn::DribbleOpponent::checkToGoal, *skill, chose, turnFirst);
    EXPECT_EQ(c.chose, chose) << c.x << ", " << c.y;
    if (c.chose) {
      EXPECT_LT((target - V(15, 0, 0)).norm(), 1e-9);
      EXPECT_TRUE(turnFirst);
    }
  }
  scene.ball(9.5, 0);
  V target;
  bool turnFirst = false;
  EXPECT_FALSE(dribble("<togoaldist>5</togoaldist>")->checkToGoal(target, turnFirst));
}

TEST_F(DribbleOpponentTest, PassesTheNearestOpponentAheadOfTheBall) {
  scene.ball(0.3, 0);
  nalt::rf<vorn::DribbleOpponent> skill = dribble();
  struct Case {
    char const* what;
    V opponent, target;
  } const cases[] = {
      {"none ahead", {-1, 0, 0}, {15, 0, 0}},
      // Near, to the agent's left: passed on the right, halfway to 7 m from the axis.
      {"near", {3, 0.5, 0}, {5, (0.5 - 7) / 2, 0}},
      // Far, on the right half of the field: passed on the left.
      {"far", {8, -1, 0}, {10, (7 - 1) / 2.0, 0}},
  };
  for (Case const& c : cases) {
    scene.opponent(6, c.opponent.x(), c.opponent.y());
    bool chose, turnFirst = false;
    V target = ruleTarget(&vorn::DribbleOpponent::checkAvoidOpponent, *skill, chose, turnFirst);
    EXPECT_TRUE(chose) << c.what;
    EXPECT_LT((target - c.target).norm(), 1e-9) << c.what;
  }
  // Passing point off the field shrunk by 1 m, with the opponent nearest the ball close to the agent:
  // the turn flag is left as it was; with that one far, it is set.
  scene.opponent(6, 13, 0);
  scene.opponent(7, 0.2, -0.5);
  bool chose, turnFirst = false;
  ruleTarget(&vorn::DribbleOpponent::checkAvoidOpponent, *skill, chose, turnFirst);
  EXPECT_FALSE(turnFirst);
  scene.opponent(7).dead();
  ruleTarget(&vorn::DribbleOpponent::checkAvoidOpponent, *skill, chose, turnFirst);
  EXPECT_TRUE(turnFirst);
}

TEST_F(DribbleOpponentTest, AnOpponentWhosePositionIsNotANumberIsNotPassed) {
  scene.ball(0.3, 0);
  nalt::rf<vorn::DribbleOpponent> skill = dribble();
  scene.opponent(6, 3, std::nan(""));
  bool chose, turnFirst = false;
  V target = ruleTarget(&vorn::DribbleOpponent::checkAvoidOpponent, *skill, chose, turnFirst);
  EXPECT_TRUE(chose);
  EXPECT_LT((target - V(15, 0, 0)).norm(), 1e-9); // none ahead: their goal

  scene.opponent(7, 3, 0.5);
  target = ruleTarget(&vorn::DribbleOpponent::checkAvoidOpponent, *skill, chose, turnFirst);
  EXPECT_LT((target - V(5, (0.5 - 7) / 2, 0)).norm(), 1e-9);
}

TEST_F(DribbleOpponentTest, WalksStraightThroughALinedUpBallElseGoesAroundIt) {
  // No through balls: with no opponent the target is their goal.
  nalt::rf<vorn::DribbleOpponent> skill = dribble("<enabletb>0</enabletb>");
  scene.ball(0.2, 0);
  nalt::rf<nalt::StateNode> goal = skill->generateGoal(0, 0);
  EXPECT_EQ(V(0, 1, 0), goal->getVector("Dir"));
  EXPECT_EQ(V(0, 1, 0), goal->getVector("FaceDir"));
  EXPECT_EQ(1.0, goal->getMean("Speed"));
  EXPECT_EQ(0.5,
            dribble("<enabletb>0</enabletb><maxspeed>0.5</maxspeed>")->generateGoal(0, 0)->getMean("Speed"));

  // Off to the side, near: around the ball, slowing down within the brake distance.
  scene.ball(0.3, 0.25);
  goal = skill->generateGoal(0, 0);
  V dir = goal->getVector("Dir");
  EXPECT_LT(dir.norm(), 0.5);
  EXPECT_NEAR(0.9 + 0.1 * dir.norm() / 0.5, goal->getMean("Speed"), 1e-9);
  // Far: full speed, never above the configured top.
  scene.ball(2, 1.5);
  EXPECT_EQ(1.0, skill->generateGoal(0, 0)->getMean("Speed"));
  EXPECT_EQ(0.8,
            dribble("<enabletb>0</enabletb><maxspeed>0.8</maxspeed>")->generateGoal(0, 0)->getMean("Speed"));
}

TEST_F(DribbleOpponentTest, BackwardToATargetBehind) {
  // Facing our goal with the ball right behind the agent: walk backward into it, still facing ahead.
  // Lined up means, with the side test as the framework has it, that the target is not behind the
  // ball as seen from the left foot: for a target behind the agent, the ball must be behind it too.
  scene.me(0, 0, M_PI);
  scene.ball(0.2, 0);
  nalt::rf<nalt::StateNode> goal =
      dribble("<enabletb>0</enabletb><enablebackwards>1</enablebackwards>")->generateGoal(0, 0);
  EXPECT_EQ(V(0, -1, 0), goal->getVector("Dir"));
  EXPECT_EQ(V(0, 1, 0), goal->getVector("FaceDir"));
  // Without backward dribbling it goes around the ball.
  goal = dribble("<enabletb>0</enabletb>")->generateGoal(0, 0);
  EXPECT_NE(V(0, -1, 0), goal->getVector("Dir"));
}
