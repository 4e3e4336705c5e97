#include "Behavior/HoldFormation/HoldFormation.hh"

#include "Localizer/Localizer.hh"
#include "PCSelector/PCSelector.hh"
#include "Shape/Lines.hh"
#include "Util/Util.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"
#include "support/RecordingDebugger.hh"
#include "support/TeamRoles.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using nalt::Types;
using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

// Classes 12 to 16 beside the team's eleven: formation points in and before the penalty areas and
// about the centre line, and one class whose formation does not exist.
char const* const classes = R"(
  <formation id="ours" type="StaticFormation"><param><loc x="-13.5" y="1"/></param></formation>
  <formation id="theirs" type="StaticFormation"><param><loc x="13.5" y="-1"/></param></formation>
  <formation id="ahead" type="StaticFormation"><param><loc x="3" y="0"/></param></formation>
  <formation id="behind" type="StaticFormation"><param><loc x="-4" y="0"/></param></formation>
  <player-class index="12"><behavior-tree refid="t"/><formation refid="ours"/></player-class>
  <player-class index="13"><behavior-tree refid="t"/><formation refid="ghost"/></player-class>
  <player-class index="14"><behavior-tree refid="t"/><formation refid="theirs"/></player-class>
  <player-class index="15"><behavior-tree refid="t"/><formation refid="ahead"/></player-class>
  <player-class index="16"><behavior-tree refid="t"/><formation refid="behind"/></player-class>)";

/// Shirt number 2 at (-8, 0) facing their goal, in play.
class HoldFormationTest : public ::testing::Test {
protected:
  HoldFormationTest() : scene(2), team(scene, classes) {
    scene.me(-8, 0);
    scene.playMode(Types::PLAY_ON);
    hold = new vorn::HoldFormation("hold", "t");
  }

  nalt::rf<nalt::StateNode> goalOfClass(unsigned index) {
    nalt::SPCSelector::getInstance().setPlayerClass(index);
    return hold->generateGoal(0, 0);
  }
  // The walk target of class index's goal, in the field frame.
  V targetOfClass(unsigned index) {
    V local = goalOfClass(index)->getVector("TargetPos");
    EXPECT_EQ(0, local.z());
    return nalt::Singleton<nalt::Localizer>::getInstance().localToGlobal(local, true);
  }
  bool capable() { return hold->getCapability(nullptr, nullptr).d_value >= 0.5; }

  PlayerScene scene;
  testsupport::TeamRoles team;
  nalt::rf<vorn::HoldFormation> hold;
};

void expectNear(V const& expected, V const& actual) {
  EXPECT_LT((expected - actual).norm(), 1e-9) << actual.transpose();
}

} // namespace

TEST_F(HoldFormationTest, WalksToTheFormationPointFacingAsItSays) {
  // Facing the point, 4 m to its right.
  scene.me(-8, 0, -M_PI / 2);
  nalt::rf<nalt::StateNode> goal = goalOfClass(2);
  EXPECT_EQ((std::vector<std::string>{"Type", "TargetPosX", "TargetPosY", "TargetPosZ", "FaceDirX",
                                      "FaceDirY", "FaceDirZ"}),
            testsupport::variableNames(*goal));
  EXPECT_EQ("Walk", testsupport::textOf(*goal, "Type"));
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  expectNear(localizer.globalToLocal(testsupport::rolePoint(2), true), goal->getVector("TargetPos"));
  expectNear(localizer.globalToLocal(testsupport::rolePoint(2), true), goal->getVector("FaceDir"));
  EXPECT_TRUE(capable());
}

TEST_F(HoldFormationTest, ACrowdedPenaltyAreaIsLeftToThoseInIt) {
  // Facing the own goal, where the points lie.
  scene.me(-8, 0, M_PI);
  scene.mate(3, -14, 0);
  scene.mate(4, -14, -1);
  expectNear(V(-13.5, 1, 0), targetOfClass(12));
  scene.mate(5, -14.5, 1.5);
  expectNear(V(-12.5, 1, 0), targetOfClass(12));
  // The facing is the formation's own, whatever happens to the point.
  expectNear(nalt::Singleton<nalt::Localizer>::getInstance().globalToLocal(V(-13.5, 1, 0), true),
             goalOfClass(12)->getVector("FaceDir"));
  // Already inside: the point stays.
  scene.me(-14, 0.5);
  expectNear(V(-13.5, 1, 0), targetOfClass(12));

  // The same before their goal.
  scene.me(-8, 0, 0);
  expectNear(V(13.5, -1, 0), targetOfClass(14));
  scene.mate(3, 14, 0);
  scene.mate(4, 14, -1);
  scene.mate(5, 14.5, 1.5);
  expectNear(V(12.5, -1, 0), targetOfClass(14));
}

TEST_F(HoldFormationTest, DuringKickOffsItKeepsToItsHalf) {
  for (Types::PlayMode mode : {Types::KICKOFF_US, Types::KICKOFF_THEM}) {
    scene.playMode(mode);
    EXPECT_FALSE(capable());
    expectNear(V(-0.1, 0, 0), targetOfClass(15));
    expectNear(V(-4, 0, 0), targetOfClass(16));
  }
  scene.playMode(Types::PLAY_ON);
  expectNear(V(3, 0, 0), targetOfClass(15));
}

// A far point beside or behind is faced before the walk goes there: the walk aims at a point 0.45 m
// on the way (and so goes slowly) while the place is more than 35 degrees off the facing, at the
// place itself once it is nearer the facing, and near the place (0.8 m) the formation holds again.
TEST_F(HoldFormationTest, AFarPointBesideOrBehindIsFacedFirst) {
  struct Step {
    char const* what;
    double x, heading;
    double targetDistance;
  };
  // The point of class 15 is at (3, 0); the player on the line to it.
  Step const steps[] = {
      {"11 m behind", -8, M_PI, 0.45},
      {"11 m to the right", -8, M_PI / 2, 0.45},
      {"turned to 29 degrees off", -8, 0.5, 11},
      {"behind again", -8, M_PI, 0.45},
      {"0.5 m behind: the formation's own walk", 2.5, M_PI, 0.5},
      {"1.2 m behind: too near to turn round for", 1.8, M_PI, 1.2},
      {"11 m ahead", -8, 0, 11},
  };
  for (Step const& step : steps) {
    SCOPED_TRACE(step.what);
    scene.me(step.x, 0, step.heading);
    nalt::rf<nalt::StateNode> goal = goalOfClass(15);
    V target = goal->getVector("TargetPos");
    EXPECT_NEAR(step.targetDistance, target.norm(), 1e-9);
    // Always toward the point, and facing it (the formation faces its point too).
    nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
    V place = localizer.globalToLocal(V(3, 0, 0), true);
    EXPECT_LT((target.normalized() - place.normalized()).norm(), 1e-9) << target.transpose();
    EXPECT_LT((goal->getVector("FaceDir").normalized() - place.normalized()).norm(), 1e-9);
  }
}

TEST_F(HoldFormationTest, BendsAroundTheBallElseTheFirstTeamMateInTheWay) {
  nalt::rf<nalt::PlayerInfo> mate = scene.mate(3, -6, 0.2);
  scene.ball(-6, 0);
  V bent = targetOfClass(16);
  EXPECT_GT(std::abs(bent.y()), 0.5);
  // Bent round the ball: the team-mates were not even looked at.
  EXPECT_EQ(0u, vorn::Util::s_avoidFactors.count(mate));

  scene.ball(5, 5);
  vorn::Util::s_avoidFactors.clear();
  bent = targetOfClass(16);
  EXPECT_GT(std::abs(bent.y()), 0.5);
  EXPECT_EQ(1.0, vorn::Util::s_avoidFactors.at(mate));
}

TEST_F(HoldFormationTest, APlaceAnotherPlayerStandsOnIsKeptOffAndOpponentsInTheWayBendIt) {
  // Class 16's place is (-4, 0); the agent stands at (-8, 0).
  struct Case {
    bool mate;
    V at;
    bool alive;
    V target;
  } const cases[] = {
      {false, {-4, 0, 0}, true, {-4.6, 0, 0}},  // on the place: stops short on the agent's side
      {true, {-3.7, 0, 0}, true, {-4.3, 0, 0}}, // near it: moved away from the player
      {false, {-4, 0.3, 0}, false, {-4, 0, 0}}, // a record not alive says nothing
      {false, {-4, 0.7, 0}, true, {-4, 0, 0}},  // far enough off
  };
  scene.ball(5, 5);
  for (Case const& c : cases) {
    testsupport::SceneObject player =
        c.mate ? scene.mate(3, c.at.x(), c.at.y()) : scene.opponent(5, c.at.x(), c.at.y());
    player.alive(c.alive);
    expectNear(c.target, targetOfClass(16));
    player.dead();
  }

  // An opponent on the way bends it as a team-mate does.
  nalt::rf<nalt::PlayerInfo> opponent = scene.opponent(4, -6, 0.2);
  V bent = targetOfClass(16);
  EXPECT_GT(std::abs(bent.y()), 0.5);
  EXPECT_EQ(1.0, vorn::Util::s_avoidFactors.at(opponent));
}

TEST_F(HoldFormationTest, DrawsTheWayToThePoint) {
  scene.debugger().start();
  scene.me(-4.5, 0);
  targetOfClass(16);
  std::vector<nalt::rf<nalt::LineSegment>> segments = scene.debugger().shapesOf<nalt::LineSegment>();
  ASSERT_EQ(1u, segments.size());
  EXPECT_EQ("Formation.Target", segments[0]->getName());
  expectNear(V(-4, 0, 0), segments[0]->getStart());
  expectNear(V(-4, 0, 0), segments[0]->getEnd());

  scene.debugger().clear();
  scene.me(-7, 0);
  targetOfClass(16);
  segments = scene.debugger().shapesOf<nalt::LineSegment>();
  ASSERT_EQ(2u, segments.size());
  expectNear(V(-7, 0, 0), segments[0]->getStart());
  expectNear(V(-4, 0, 0), segments[0]->getEnd());
  expectNear(V(-4, 0, 0), segments[1]->getEnd());
}

TEST_F(HoldFormationTest, WithoutAFormationItGivesAnEmptyGoal) {
  for (unsigned index : {13u, 40u}) {
    testing::internal::CaptureStderr();
    nalt::rf<nalt::StateNode> goal = goalOfClass(index);
    EXPECT_EQ("No formation loaded!\n", testing::internal::GetCapturedStderr());
    EXPECT_TRUE(testsupport::variableNames(*goal).empty());
  }
  // A pose that is no number leaves no point to walk to: the child stands.
  scene.me(NAN, 0);
  EXPECT_TRUE(testsupport::variableNames(*goalOfClass(2)).empty());
}
