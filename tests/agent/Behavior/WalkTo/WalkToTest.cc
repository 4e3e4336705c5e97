/*
 * Checks which walking goal a behavior hands to its child when told to go to a numbered object.
 * The scene places the agent and the objects on the field, walkTo() builds the behavior from a
 * configuration with a recorder in its slot, and run() returns the goal recorded last. Expected
 * vectors are in the agent's own frame, x to its right and y ahead, so field positions have to be
 * converted from (-3, 1) facing along field x.
 */
#include "Behavior/WalkTo/WalkTo.hh"

#include "BehaviorFactory/BehaviorFactory.hh"
#include "Localizer/Localizer.hh"
#include "support/ConfText.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// The agent at (-3, 1) facing their goal.
class WalkToTest : public ::testing::Test {
protected:
  WalkToTest() {
    scene.me(-3, 1);
    nalt::SBehaviorFactory::initialize();
    nalt::SBehaviorFactory::getInstance().registerCreator("WalkTo", &nalt::createBehavior<vorn::WalkTo>);
  }
  ~WalkToTest() override { nalt::SBehaviorFactory::destroy(); }

  /// A WalkTo whose "/target" is the given text (none when empty), with a recorder in its slot.
  nalt::rf<nalt::Behavior> walkTo(std::string const& target) {
    std::string param = target.empty() ? "" : "<param><target>" + target + "</target></param>";
    testsupport::useConf("<conf><behavior-tree id='tree'><behaviors><behavior id='walk' type='WalkTo'>" +
                         param + "</behavior></behaviors></behavior-tree></conf>");
    nalt::rf<nalt::Behavior> walk =
        nalt::SBehaviorFactory::getInstance().createBehavior("WalkTo", "walk", "tree");
    // Each call replaces the recorder, so run() must be given the behavior built last.
    recorder = testsupport::recordSlot(*walk, 0, 0);
    return walk;
  }

  nalt::rf<nalt::StateNode> run(nalt::rf<nalt::Behavior> const& walk) {
    walk->setGoal(new nalt::StateNode());
    EXPECT_TRUE(walk->achieveGoal());
    return recorder->d_goals.back();
  }

  PlayerScene scene;
  nalt::rf<testsupport::GoalRecorder> recorder;
};

} // namespace

TEST_F(WalkToTest, ATargetThatNamesNoObjectIsAConfigurationError) {
  // No target at all, one below the range, two above it, and a word. 31 is accepted below, so it
  // is the last valid number.
  for (char const* target : {"", "-1", "32", "35", "ball"}) {
    SCOPED_TRACE(target);
    try {
      walkTo(target);
      FAIL() << "accepted";
    } catch (std::runtime_error const& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find("param/target")) << e.what();
    }
  }
  EXPECT_EQ(31, static_cast<vorn::WalkTo&>(*walkTo("31")).getTarget());
}

TEST_F(WalkToTest, BeforeKickOffOnlyStand) {
  // The ball is a valid target here, so it is the play mode alone that makes the robot stand.
  scene.ball(0, 0);
  scene.playMode(nalt::Types::BEFORE_KICKOFF);
  nalt::rf<nalt::StateNode> goal = run(walkTo("0"));
  EXPECT_EQ(std::vector<std::string>{"Type"}, testsupport::variableNames(*goal));
  EXPECT_EQ("Stand", testsupport::textOf(*goal, "Type"));
}

TEST_F(WalkToTest, WalksToTheObjectFacingIt) {
  scene.playMode(nalt::Types::PLAY_ON);
  scene.ball(-1, 0).height(0.3);
  nalt::rf<nalt::Behavior> walk = walkTo("0");
  nalt::rf<nalt::StateNode> goal = run(walk);
  EXPECT_EQ((std::vector<std::string>{"Type", "TargetPosX", "TargetPosY", "TargetPosZ", "FaceDirX",
                                      "FaceDirY", "FaceDirZ"}),
            testsupport::variableNames(*goal));
  EXPECT_EQ("Walk", testsupport::textOf(*goal, "Type"));
  V ball = nalt::Singleton<nalt::Localizer>::getInstance().getBall()->getPositionLocal(true);
  // From (-3, 1) to (-1, 0) is 2 ahead and 1 to the right, hence (1, 2, 0). The ball's height of
  // 0.3 does not enter.
  EXPECT_LT((ball - V(1, 2, 0)).norm(), 1e-12);
  EXPECT_EQ(ball, goal->getVector("TargetPos"));
  EXPECT_EQ(ball, goal->getVector("FaceDir"));
  // The estimate is followed whether or not the ball is seen or alive.
  scene.ball(-3, 3).dead();
  goal = run(walk);
  // The ball is now level with the agent and 2 to its left. The same behavior is run again, so the
  // target is worked out anew for each run.
  EXPECT_LT((goal->getVector("TargetPos") - V(-2, 0, 0)).norm(), 1e-12);
}

TEST_F(WalkToTest, PlayersAndLandmarksAreTargetsToo) {
  scene.playMode(nalt::Types::PLAY_ON);
  scene.mate(5, -3, 2);
  scene.opponent(11, -2, 1);
  EXPECT_LT((run(walkTo("5"))->getVector("TargetPos") - V(-1, 0, 0)).norm(), 1e-12);
  // Opponents follow the eleven team mates: shirt 11 is target 11 + 11 = 22, just as shirt 4 is 15
  // in the last test.
  EXPECT_LT((run(walkTo("22"))->getVector("TargetPos") - V(0, 1, 0)).norm(), 1e-12);
  // The centre circle: 3 m ahead and 1 m to the right.
  EXPECT_LT((run(walkTo("31"))->getVector("FaceDir") - V(1, 3, 0)).norm(), 1e-12);
}

TEST_F(WalkToTest, OnTheObjectItKeepsFacingAhead) {
  scene.playMode(nalt::Types::PLAY_ON);
  // Target 2 is the agent's own record (shirt 2).
  nalt::rf<nalt::StateNode> goal = run(walkTo("2"));
  EXPECT_LT(goal->getVector("TargetPos").norm(), 1e-12);
  // The vector to the target has no length and so gives no direction; straight ahead is used
  // instead.
  EXPECT_EQ(V(0, 1, 0), goal->getVector("FaceDir"));
}

TEST_F(WalkToTest, AnEstimateThatIsNoNumberStands) {
  scene.playMode(nalt::Types::PLAY_ON);
  scene.opponent(4, NAN, 0);
  // Only one coordinate is not a number, and that is enough to stand rather than pass it on in a
  // walking goal.
  EXPECT_EQ("Stand", testsupport::textOf(*run(walkTo("15")), "Type"));
}
