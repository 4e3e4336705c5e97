#include "Behavior/Attack/Attack.hh"

#include "Localizer/Localizer.hh"
#include "Shape/Polygon.hh"
#include "Shape/Round.hh"
#include "support/ConfText.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"
#include "support/Skills.hh"

#include <gtest/gtest.h>

using nalt::Types;
using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// The agent in front of their goal (midpoint (15, 0), posts at y = +-1.05) facing it.
class AttackTest : public ::testing::Test {
protected:
  AttackTest() { scene.me(11, 0); }

  nalt::rf<vorn::Attack> attack(std::string const& params = "") {
    testsupport::useSkillConf("Attack", params);
    return new vorn::Attack("skill", "tree");
  }

  V global(V const& local) const { return scene.localizer().localToGlobal(local, true); }
  V kickDirGlobal(nalt::rf<nalt::StateNode> const& goal) const {
    return scene.localizer().rotateLocalToGlobal(goal->getVector("TargetKickDir"));
  }

  PlayerScene scene;
};

} // namespace

TEST_F(AttackTest, ShootsFromTheAttackRangeOutsideTheSetPieces) {
  nalt::rf<vorn::Attack> skill = attack();
  EXPECT_EQ(1.5, skill->getRangeMin());
  EXPECT_EQ(3.5, skill->getRangeMax());
  struct Case {
    double toGoal;
    bool capable;
  } const cases[] = {{1.49, false}, {1.5, true}, {2.5, true}, {3.5, true}, {3.51, false}};
  for (Case const& c : cases) {
    scene.ball(15 - c.toGoal, 0);
    EXPECT_EQ(c.capable, testsupport::capableNow(*skill)) << c.toGoal << " m";
  }
  scene.ball(12.5, 0);
  for (Types::PlayMode mode :
       {Types::KICKOFF_THEM, Types::KICKOFF_US, Types::FREEKICK_THEM, Types::GOAL_KICK_THEM,
        Types::GOAL_KICK_US, Types::CORNER_KICK_THEM, Types::KICKIN_THEM}) {
    scene.playMode(mode);
    EXPECT_FALSE(testsupport::capableNow(*skill)) << Types::nameOf(mode);
  }
  scene.playMode(Types::FREEKICK_US);
  EXPECT_TRUE(testsupport::capableNow(*skill));
  // A team-mate nearer the ball shoots instead.
  scene.mate(9, 12.3, 0.2);
  EXPECT_FALSE(testsupport::capableNow(*skill));
  // Another range.
  scene.mate(9).dead();
  scene.ball(10, 0);
  EXPECT_TRUE(testsupport::capableNow(*attack("<attackrange min='4' max='6'/>")));
}

TEST_F(AttackTest, AnOpenGoalIsShotAtItsMiddle) {
  scene.debugger().start();
  scene.ball(12, 1);
  // An opponent beside the goal, outside the shot's triangle.
  scene.opponent(1, 14.5, 2);
  nalt::rf<vorn::Attack> skill = attack();
  V first, second;
  skill->determineTarget(first, second);
  EXPECT_LT((global(first) - V(15, 0.525, 0)).norm(), 1e-9);
  EXPECT_LT((global(second) - V(15, -0.525, 0)).norm(), 1e-9);
  nalt::rf<nalt::StateNode> goal = skill->generateGoal(0, 0);
  EXPECT_EQ(testsupport::goalNames({"Type", "TargetKickDir*"}), testsupport::variableNames(*goal));
  EXPECT_EQ("Kick", testsupport::textOf(*goal, "Type"));
  EXPECT_LT((kickDirGlobal(goal) - V(3, -1, 0).normalized()).norm(), 1e-9);
  EXPECT_EQ(4u, scene.debugger().shapesOf<nalt::Circle>().size());
  auto shapes = scene.debugger().shapesOf<nalt::Polygon>();
  ASSERT_EQ(1u, shapes.size());
  EXPECT_EQ("Attack", shapes[0]->getName());
}

TEST_F(AttackTest, WithTheKeeperInTheWayItShootsIntoTheGapNearerTheBall) {
  struct Case {
    char const* what;
    double ballY, keeperY;
    V first, second;
  } const cases[] = {
      // Gap middles at (14.75, 0.675) and (14.75, -0.375): the one at the second post is nearer.
      {"keeper left of the middle", 0, 0.3, {14.625, -0.0375, 0}, {14.875, -0.7125, 0}},
      {"keeper right, ball left", 0.5, -0.3, {14.875, 0.7125, 0}, {14.625, 0.0375, 0}},
      // Gaps equally near: the one at the second post.
      {"keeper in the middle", 0, 0, {14.625, -0.2625, 0}, {14.875, -0.7875, 0}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    scene.ball(12, c.ballY);
    scene.opponent(1, 14.5, c.keeperY);
    V first, second;
    attack()->determineTarget(first, second);
    EXPECT_LT((global(first) - c.first).norm(), 1e-9);
    EXPECT_LT((global(second) - c.second).norm(), 1e-9);
  }
}

TEST_F(AttackTest, StandsAsideForAWhileWhenAnUprightOpponentIsAboutToPlayTheBall) {
  std::string const yield = "<attackrange min='0' max='40'/><yield time='4'/>";
  scene.me(10, 0).time(100);
  scene.ball(11, 0);
  // Nearer the ball by more than the margin and within 0.6 m of it.
  scene.opponent(5, 11.4, 0);
  nalt::rf<vorn::Attack> skill = attack(yield);
  for (int step = 0; step < 10; ++step) {
    scene.time(100 + 0.4 * step);
    EXPECT_FALSE(testsupport::capableNow(*skill)) << "after " << 0.4 * step << " s";
  }
  // The opponent has not played it in time: the agent goes in.
  scene.time(104);
  EXPECT_TRUE(testsupport::capableNow(*skill));
  // Nearer than the opponent, the count ends; a new one starts when the opponent is ahead again.
  scene.me(11.2, 0).time(104.1);
  EXPECT_TRUE(testsupport::capableNow(*skill));
  scene.me(10, 0).time(104.2);
  EXPECT_FALSE(testsupport::capableNow(*skill));
  // Asked again after a pause (a get-up, a kick), the count starts anew.
  scene.time(110);
  EXPECT_FALSE(testsupport::capableNow(*skill));
  // Holding its place meanwhile takes it beyond 2 m of the ball: the count goes on all the same, or
  // it would walk up and back for as long as the opponent stood there.
  for (int step = 1; step < 10; ++step) {
    scene.me(10 - 0.3 * step, 0).time(110 + 0.4 * step);
    EXPECT_FALSE(testsupport::capableNow(*skill)) << "after " << 0.4 * step << " s";
  }
  scene.time(114);
  EXPECT_TRUE(testsupport::capableNow(*skill));

  struct Case {
    char const* what;
    double meX, opponentX;
    bool lying, configured, capable;
  } const cases[] = {
      {"opponent on the ground", 10, 11.4, true, true, true},
      {"opponent over 0.6 m from the ball", 10, 11.65, false, true, true},
      {"opponent not nearer by the margin", 10.35, 11.4, false, true, true},
      {"agent farther than 2 m from the ball", 8.9, 11.4, false, true, true},
      {"not configured", 10, 11.4, false, false, true},
      {"configured", 10, 11.4, false, true, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    scene.me(c.meX, 0).time(200);
    scene.opponent(5, c.opponentX, 0).lying(c.lying);
    EXPECT_EQ(c.capable,
              testsupport::capableNow(*attack(c.configured ? yield : "<attackrange min='0' max='40'/>")));
  }
}

TEST_F(AttackTest, WhileStandingAsideTheOpponentSeenJustOffTheBoundOrUnseenKeepsTheCount) {
  struct Case {
    char const* what;
    double opponentX;
    bool alive, capable;
  } const cases[] = {
      {"seen 0.75 m off the ball", 11.75, true, false},
      {"unseen", 11.4, false, false},
      {"seen 0.85 m off the ball", 11.85, true, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    scene.me(9.5, 0).time(100);
    scene.ball(11, 0);
    scene.opponent(5, 11.4, 0);
    nalt::rf<vorn::Attack> skill = attack("<attackrange min='0' max='40'/><yield time='4'/>");
    EXPECT_FALSE(testsupport::capableNow(*skill));
    scene.opponent(5, c.opponentX, 0).alive(c.alive);
    for (int step = 1; step < 10; ++step) {
      scene.time(100 + 0.4 * step);
      EXPECT_EQ(c.capable, testsupport::capableNow(*skill)) << "after " << 0.4 * step << " s";
    }
    // Back at the ball: a count that went on runs out at 4 s, one that ended starts anew.
    scene.opponent(5, 11.4, 0);
    scene.time(104);
    EXPECT_EQ(!c.capable, testsupport::capableNow(*skill));
  }
}

TEST_F(AttackTest, FarFromTheirGoalTheShotTurnsPastUprightOpponentsInItsFirstMetres) {
  std::string const lane = "<attackrange min='0' max='40'/><lane length='5'/>";
  double const r15 = 15 * M_PI / 180, r30 = 30 * M_PI / 180;
  struct Case {
    char const* what;
    double ballX, opponentX, opponentY;
    bool lying, configured;
    V kickDir;
  } const cases[] = {
      {"lane clear", 1, 3, 1, false, true, {1, 0, 0}},
      {"opponent on the line", 1, 3, 0, false, true, {std::cos(r30), std::sin(r30), 0}},
      {"opponent left of the line", 1, 3, 0.6, false, true, {std::cos(r15), -std::sin(r15), 0}},
      {"opponent beyond the first 5 m", 1, 6.5, 0, false, true, {1, 0, 0}},
      {"opponent on the ground", 1, 3, 0, true, true, {1, 0, 0}},
      {"within 6 m of their goal", 10, 12, 0, false, true, {1, 0, 0}},
      {"not configured", 1, 3, 0, false, false, {1, 0, 0}},
  };
  // Their keeper beside the goal, outside every shot's triangle: each shot aims at the middle.
  scene.opponent(1, 14.5, 2);
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    scene.me(c.ballX - 0.2, 0);
    scene.ball(c.ballX, 0);
    scene.opponent(5, c.opponentX, c.opponentY).lying(c.lying);
    nalt::rf<nalt::StateNode> goal =
        attack(c.configured ? lane : "<attackrange min='0' max='40'/>")->generateGoal(0, 0);
    EXPECT_LT((kickDirGlobal(goal) - c.kickDir).norm(), 1e-6);
  }
}

TEST_F(AttackTest, WithAToleranceTheShotKeepsTheWayTheAgentFacesWhereThatStillServes) {
  double const r = M_PI / 180;
  struct Case {
    char const* what;
    double ballX, ballY, heading, tolerance;
    double opponentX, opponentY;
    V kickDir;
  } const cases[] = {
      // Far from their goal: within 20 degrees of the aim (straight at the goal midpoint).
      {"far, facing within", 0, 0, -12, 20, -5, 0, {std::cos(12 * r), -std::sin(12 * r), 0}},
      {"far, facing beyond", 0, 0, 35, 20, -5, 0, {std::cos(20 * r), std::sin(20 * r), 0}},
      {"far, facing back", 0, 0, 180, 20, -5, 0, {std::cos(20 * r), std::sin(20 * r), 0}},
      {"no tolerance", 0, 0, -12, 0, -5, 0, {1, 0, 0}},
      // An opponent in the faced way: the lane's choice.
      {"far, faced way blocked", 0, 0, 10, 20, 3, 0.5, {std::cos(15 * r), -std::sin(15 * r), 0}},
      // Near their goal a kick's own stray decides: at the middle.
      {"near", 12, 0.5, 5, 20, -5, 0, V(3, -0.5, 0).normalized()},
  };
  // Their keeper beside the goal, outside every shot's triangle.
  scene.opponent(1, 14.5, 2);
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    scene.ball(c.ballX, c.ballY);
    scene.me(c.ballX - 0.2, c.ballY, c.heading * r);
    scene.opponent(5, c.opponentX, c.opponentY);
    std::string const params = "<attackrange min='0' max='40'/><lane length='5'/><facing tolerance='" +
                               std::to_string(c.tolerance) + "'/>";
    nalt::rf<nalt::StateNode> goal = attack(params)->generateGoal(0, 0);
    EXPECT_LT((kickDirGlobal(goal) - c.kickDir).norm(), 1e-6) << kickDirGlobal(goal).transpose();
  }
}

// Out of the shot's reach but within a kick of the set-up distance, the kick leaves the ball that far
// from their goal midpoint, on the side nearer the middle of the field's width (the side the agent
// faces when both are about as near); the body's own numbers stand over the tree's.
TEST_F(AttackTest, OutOfTheShotsReachTheKickSetsTheBallUpOutsideTheKeepersZone) {
  double const r = M_PI / 180;
  double const setup = 3.2, kick = 3.7;
  // Half the angle, seen from the goal midpoint, between the ball and a set-up point, at 4.7 m.
  double const turn = std::acos((4.7 * 4.7 + setup * setup - kick * kick) / (2 * 4.7 * setup));
  auto fromGoal = [](double dist, double angle) {
    return V(15 - dist * std::cos(angle), dist * std::sin(angle), 0);
  };
  std::string const shot = "<shot reach='3.6' setup='3.2' kick='3.7'/>";
  struct Case {
    char const* what;
    V ball;
    double heading;
    std::string tree, body;
    bool setsUp;
    double landsAt; // angle of the set-up point seen from the goal midpoint (from the field's middle line)
  } const cases[] = {
      {"within reach: the shot", V(12, 0.5, 0), 0, "", shot, false, 0},
      {"beyond a kick of the set-up distance: the shot", fromGoal(6.95, 0), 0, "", shot, false, 0},
      {"40 degrees off the middle: to the other side", fromGoal(4.7, 40 * r), 0, "", shot, true,
       40 * r - turn},
      {"40 degrees off the other way", fromGoal(4.7, -40 * r), 0, "", shot, true, turn - 40 * r},
      {"in front, facing left", fromGoal(4.7, 0), 30 * r, "", shot, true, turn},
      {"in front, facing right", fromGoal(4.7, 0), -30 * r, "", shot, true, -turn},
      {"the tree's numbers", fromGoal(4.7, 40 * r), 0, shot, "", true, 40 * r - turn},
      {"the body's over the tree's", fromGoal(4.7, 40 * r), 0, "<shot reach='5'/>", shot, true,
       40 * r - turn},
      {"not configured", V(12, 0.5, 0), 0, "", "", false, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // Their keeper beside the goal, outside every shot's triangle: each shot aims at the middle.
    scene.opponent(1, 14.5, 2);
    scene.ball(c.ball.x(), c.ball.y());
    scene.me(c.ball.x() - 0.2 * std::cos(c.heading), c.ball.y() - 0.2 * std::sin(c.heading), c.heading);
    testsupport::useConf(
        "<conf><behavior-tree id='tree'><behaviors><behavior id='skill' type='Attack'><param>"
        "<attackrange min='0' max='40'/>" +
        c.tree + "</param></behavior></behaviors></behavior-tree>" +
        (c.body.empty() ? "" : "<motion id='skill'>" + c.body + "</motion>") + "</conf>");
    nalt::rf<nalt::StateNode> goal =
        nalt::rf<vorn::Attack>(new vorn::Attack("skill", "tree"))->generateGoal(0, 0);
    V const dir = kickDirGlobal(goal);
    if (c.setsUp) {
      EXPECT_LT((c.ball + kick * dir - fromGoal(setup, c.landsAt)).norm(), 1e-6) << dir.transpose();
    } else {
      EXPECT_LT((dir - (V(15, 0, 0) - c.ball).normalized()).norm(), 1e-6) << dir.transpose();
    }
  }
}

// A ball seen a little either side of the reach a moment later keeps the choice made for it.
TEST_F(AttackTest, TheChoiceBetweenShotAndSetUpStandsForABallSeenWhereItWas) {
  testsupport::useConf("<conf><behavior-tree id='tree'><behaviors><behavior id='skill' type='Attack'><param>"
                       "<attackrange min='0' max='40'/><shot reach='3.6' setup='3.2' kick='3.7'/>"
                       "</param></behavior></behaviors></behavior-tree></conf>");
  nalt::rf<vorn::Attack> skill = new vorn::Attack("skill", "tree");
  scene.opponent(1, 14.5, 2);
  auto shoots = [&](double toGoal, double now) {
    scene.time(now).ball(15 - toGoal, 0);
    scene.me(15 - toGoal - 0.2, 0);
    V const dir = kickDirGlobal(skill->generateGoal(0, 0));
    return (dir - V(1, 0, 0)).norm() < 1e-6;
  };
  struct Step {
    double toGoal, now;
    bool shoots;
  } const steps[] = {
      {3.7, 10, false},    {3.45, 10.1, false}, {3.35, 10.2, true}, {3.75, 10.3, true},
      {3.85, 10.4, false}, {3.5, 11.5, true},   {3.7, 13, false},
  };
  for (Step const& s : steps)
    EXPECT_EQ(s.shoots, shoots(s.toGoal, s.now)) << s.toGoal << " m at " << s.now << " s";
}
