#include "Behavior/WaypointWalk/WaypointWalk.hh"

#include "BehaviorFactory/BehaviorFactory.hh"
#include "support/ConfText.hh"
#include "support/GoalRecorder.hh"
#include "support/Perception.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// The agent's localiser puts it at the centre facing their goal (local x is field -y, local y
/// field +x); the server's ground truth is given separately.
class WaypointWalkTest : public ::testing::Test {
protected:
  WaypointWalkTest() {
    nalt::SBehaviorFactory::initialize();
    nalt::SBehaviorFactory::getInstance().registerCreator("WaypointWalk",
                                                          &nalt::createBehavior<vorn::WaypointWalk>);
  }
  ~WaypointWalkTest() override { nalt::SBehaviorFactory::destroy(); }

  /// A WaypointWalk with the given "/waypoints" text (no key when null); its lines on standard error
  /// go to errors.
  nalt::rf<vorn::WaypointWalk> make(char const* waypoints, std::string* errors = nullptr) {
    std::string param =
        waypoints ? std::string("<param><waypoints>") + waypoints + "</waypoints></param>" : "";
    testsupport::useConf(
        "<conf><behavior-tree id='tree'><behaviors><behavior id='course' type='WaypointWalk'>" + param +
        "</behavior></behaviors></behavior-tree></conf>");
    ::testing::internal::CaptureStderr();
    nalt::rf<nalt::Behavior> walk;
    try {
      walk = nalt::SBehaviorFactory::getInstance().createBehavior("WaypointWalk", "course", "tree");
    } catch (...) {
      ::testing::internal::GetCapturedStderr();
      throw;
    }
    std::string text = ::testing::internal::GetCapturedStderr();
    if (errors)
      *errors = text;
    recorder = testsupport::recordSlot(*walk, 0, 0);
    return nalt::rf_dynamic_cast<vorn::WaypointWalk>(walk);
  }

  /// One cycle with the ground truth at (x, y): the goal the slot gets and the line on standard output.
  nalt::rf<nalt::StateNode> step(vorn::WaypointWalk& walk, double x, double y, std::string* out = nullptr) {
    std::ostringstream message;
    message << "(time (now " << (now += 0.02) << "))(See (mypos " << x << " " << y << " 0.35))";
    testsupport::perceive(message.str());
    walk.setGoal(new nalt::StateNode());
    ::testing::internal::CaptureStdout();
    walk.achieveGoal();
    std::string text = ::testing::internal::GetCapturedStdout();
    if (out)
      *out = text;
    return recorder->d_goals.back();
  }

  PlayerScene scene;
  nalt::rf<testsupport::GoalRecorder> recorder;
  double now = 1;
};

void expectNear(V const& expected, V const& actual) {
  EXPECT_LT((expected - actual).norm(), 1e-9)
      << "expected " << expected.transpose() << ", got " << actual.transpose();
}

} // namespace

TEST_F(WaypointWalkTest, TheCourseIsReadFourNumbersAtATime) {
  std::string errors;
  nalt::rf<vorn::WaypointWalk> walk = make(" 1 0 1 0\n 1 1 0 1 ", &errors);
  ASSERT_EQ(2u, walk->getWaypoints().size());
  EXPECT_EQ(V(1, 1, 0), walk->getWaypoints()[1]);
  EXPECT_EQ(V(0, 1, 0), walk->getFaceDirections()[1]);
  EXPECT_EQ("waypoint: 1 0 0\nwaypoint: 1 1 0\n", errors);
  // Reading stops at the first group that does not start with a number.
  EXPECT_EQ(1u, make("2 3 1 0 end")->getWaypoints().size());
}

TEST_F(WaypointWalkTest, ACourseThatCannotBeWalkedIsAConfigurationError) {
  for (char const* waypoints : {static_cast<char const*>(nullptr), "", "none", "1 0 1 0 2 0 1", "1 0 0 0"}) {
    SCOPED_TRACE(waypoints ? waypoints : "(no key)");
    try {
      make(waypoints);
      FAIL() << "accepted";
    } catch (std::runtime_error const& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find("param/waypoints")) << e.what();
    }
  }
}

TEST_F(WaypointWalkTest, WalksTheCourseRoundAndMeasuresIt) {
  scene.playMode(nalt::Types::PLAY_ON);
  nalt::rf<vorn::WaypointWalk> walk = make("1 0 1 0  1 1 0 1");
  std::string out;
  // The first walking cycle starts the course where the agent is: no progress yet.
  nalt::rf<nalt::StateNode> goal = step(*walk, 0.5, 0, &out);
  EXPECT_EQ("To waypoint: 0.5 0 0 (0.5)\n", out);
  EXPECT_EQ((std::vector<std::string>{"Type", "TargetPosX", "TargetPosY", "TargetPosZ", "FaceDirX",
                                      "FaceDirY", "FaceDirZ"}),
            testsupport::variableNames(*goal));
  EXPECT_EQ("Walk", testsupport::textOf(*goal, "Type"));
  // Through the localiser: the waypoint 1 m ahead, facing ahead.
  expectNear(V(0, 1, 0), goal->getVector("TargetPos"));
  expectNear(V(0, 1, 0), goal->getVector("FaceDir"));
  EXPECT_DOUBLE_EQ(0, vorn::WaypointWalk::s_fitness);

  // Exactly 0.25 m away is not yet reached.
  step(*walk, 0.75, 0);
  EXPECT_EQ(0u, walk->getCurrentIndex());
  EXPECT_DOUBLE_EQ(0.25, vorn::WaypointWalk::s_fitness);
  // Just under it is, and the same cycle already walks to the next waypoint.
  goal = step(*walk, 0.76, 0);
  EXPECT_EQ(1u, walk->getCurrentIndex());
  expectNear(V(-1, 1, 0), goal->getVector("TargetPos"));
  expectNear(V(-1, 0, 0), goal->getVector("FaceDir"));
  EXPECT_DOUBLE_EQ(1 + 0.5 - std::hypot(0.24, 1), vorn::WaypointWalk::s_fitness);

  // After the last waypoint the first again; the distance walked keeps growing over laps.
  step(*walk, 1, 0.9);
  EXPECT_EQ(0u, walk->getCurrentIndex());
  EXPECT_DOUBLE_EQ(1 + 1.5 - 0.9, vorn::WaypointWalk::s_fitness);
  walk->reset();
  step(*walk, 1, 0.1);
  EXPECT_EQ(1u, walk->getCurrentIndex());
  EXPECT_DOUBLE_EQ(1 + 2.5 - 0.9, vorn::WaypointWalk::s_fitness);
}

TEST_F(WaypointWalkTest, GroundTruthAtTheOriginIsNoGroundTruth) {
  scene.playMode(nalt::Types::PLAY_ON);
  nalt::rf<vorn::WaypointWalk> walk = make("3 0 1 0");
  step(*walk, 1, 0);
  std::string out;
  step(*walk, 0, 0, &out);
  EXPECT_EQ("To waypoint: 2 0 0 (2)\n", out);
  step(*walk, 0.0005, 0, &out);
  EXPECT_EQ("To waypoint: 2 0 0 (2)\n", out);
}

TEST_F(WaypointWalkTest, BeforeKickOffItStandsAndTheCourseWaits) {
  nalt::rf<vorn::WaypointWalk> walk = make("3 0 1 0");
  scene.playMode(nalt::Types::PLAY_ON);
  step(*walk, 1, 0);
  double fitness = vorn::WaypointWalk::s_fitness;
  scene.playMode(nalt::Types::BEFORE_KICKOFF);
  std::string out;
  nalt::rf<nalt::StateNode> goal = step(*walk, 2, 0, &out);
  EXPECT_EQ(std::vector<std::string>{"Type"}, testsupport::variableNames(*goal));
  EXPECT_EQ("Stand", testsupport::textOf(*goal, "Type"));
  EXPECT_EQ("", out);
  EXPECT_EQ(fitness, vorn::WaypointWalk::s_fitness);
  // The ground truth was still taken in.
  scene.playMode(nalt::Types::PLAY_ON);
  step(*walk, 0, 0, &out);
  EXPECT_EQ("To waypoint: 1 0 0 (1)\n", out);
}
