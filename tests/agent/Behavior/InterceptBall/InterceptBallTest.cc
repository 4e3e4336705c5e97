/*
 * Follows a rolling ball from the scene through the skill's capability and goal down to the
 * request a gait receives. The tests ask capableNow() first, since the interception point it
 * leaves in the skill is what generateGoal() then aims at. A recording gait, put into the
 * singleton gait factory, keeps what reaches the legs. Points are in the agent's own frame, x to
 * its right and y ahead.
 */
#include "Behavior/InterceptBall/InterceptBall.hh"

#include "Behavior/PrimitiveBehavior/GaitGeneratorBehavior/GaitGeneratorBehavior.hh"
#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"
#include "support/GaitScene.hh"
#include "support/GoalRecorder.hh"
#include "support/Skills.hh"

#include <gtest/gtest.h>

#include <vector>

using V = Eigen::Vector3d;

namespace {

/// A gait that keeps the requests it is given.
class RecordingGait : public vorn::GaitGenerator {
public:
  explicit RecordingGait(std::string const& id) : GaitGenerator(id) {}
  // Keeps a copy, so the request can still be read once the caller's parameters are gone.
  void generate(vorn::GaitParams const* params) override { requests.push_back(*params); }
  std::vector<vorn::GaitParams> requests;
};

/// The agent at the centre facing their goal; a ball ahead rolls back toward our goal, passing the
/// agent `beside` metres to its left (negative: right).
class InterceptBallTest : public ::testing::Test {
protected:
  InterceptBallTest() : scene(testsupport::GaitScene::gait("recording")) {
    vorn::SGaitGeneratorFactory::initialize();
    // The creator is registered under the name given to the scene's gait configuration, and before
    // createGaitGenerator() is asked to make the gait.
    vorn::SGaitGeneratorFactory::getInstance().registerCreator("recording",
                                                               &vorn::createGaitGenerator<RecordingGait>);
    vorn::SGaitGeneratorFactory::getInstance().createGaitGenerator();
    gait =
        nalt::rf_dynamic_cast<RecordingGait>(vorn::SGaitGeneratorFactory::getInstance().getGaitGenerator());
  }
  // The factory is a singleton and outlives the fixture unless destroyed; each test initialises
  // its own.
  ~InterceptBallTest() override { vorn::SGaitGeneratorFactory::destroy(); }

  nalt::rf<vorn::InterceptBall> intercept(std::string const& params = "") {
    testsupport::useSkillConf("InterceptBall", params);
    return new vorn::InterceptBall("skill", "tree");
  }

  void rolling(double beside) { scene.ball(1, beside).velocity(-3, 0); }

  testsupport::GaitScene scene;
  nalt::rf<RecordingGait> gait;
};

} // namespace

TEST_F(InterceptBallTest, ABallPassingCloseByIsMetWhereItPasses) {
  nalt::rf<vorn::InterceptBall> skill = intercept();
  EXPECT_EQ(0.5, skill->getDistance());
  rolling(0.4);
  ASSERT_TRUE(testsupport::capableNow(*skill));
  // The ball runs along y = 0.4 in the field and is nearest the agent at (0, 0.4). That is 0.4 m
  // to the agent's left, so x = -0.4 in its own frame.
  EXPECT_LT((skill->getInterceptionPoint() - V(-0.4, 0, 0)).norm(), 1e-9);
  nalt::rf<nalt::StateNode> goal = skill->generateGoal(0, 0);
  EXPECT_EQ(testsupport::goalNames({"Pos*", "Dir*", "FaceDir*", "Speed"}), testsupport::variableNames(*goal));
  EXPECT_LT((goal->getVector("Pos") - V(-0.4, 0, 0)).norm(), 1e-9);
  EXPECT_EQ(goal->getVector("Pos"), goal->getVector("Dir"));
  EXPECT_EQ(V(0, 1, 0), goal->getVector("FaceDir"));
  EXPECT_EQ(1.0, goal->getMean("Speed"));

  // The gait-generator behaviour below it walks there, facing ahead.
  nalt::rf<vorn::GaitGeneratorBehavior> legs = new vorn::GaitGeneratorBehavior("legs", "tree");
  skill->addToSlot(legs, 0, 0);
  skill->setGoal(new nalt::StateNode());
  EXPECT_TRUE(skill->achieveGoal());
  ASSERT_EQ(1u, gait->requests.size());
  EXPECT_EQ(vorn::GaitParams::WALK, gait->requests[0].type);
  vorn::GaitParams::Values walk(6);
  walk << goal->getVector("Dir"), V(0, 1, 0);
  EXPECT_LT((gait->requests[0].params - walk).norm(), 1e-9);
}

TEST_F(InterceptBallTest, OnlyABallThatPassesNearerThanTheDistance) {
  nalt::rf<vorn::InterceptBall> skill = intercept();
  rolling(-0.45);
  EXPECT_TRUE(testsupport::capableNow(*skill));
  // A pass at exactly the default distance of 0.5 m no longer counts; a distance of 0.6 admits the
  // same ball.
  rolling(0.5);
  EXPECT_FALSE(testsupport::capableNow(*skill));
  EXPECT_TRUE(testsupport::capableNow(*intercept("<distance>0.6</distance>")));
  // Rolling away, and stopping before it reaches the agent: the nearest point is an end of the path.
  scene.ball(1, 0.2).velocity(3, 0);
  EXPECT_FALSE(testsupport::capableNow(*skill));
  scene.ball(2, 0.2).velocity(-1.5, 0);
  EXPECT_FALSE(testsupport::capableNow(*skill));
}

TEST_F(InterceptBallTest, ABallAtRestLeavesTheLastPoint) {
  nalt::rf<vorn::InterceptBall> skill = intercept();
  rolling(0.3);
  ASSERT_TRUE(testsupport::capableNow(*skill));
  // Without a velocity there is no path to meet, so the capability fails, but the point found for
  // the rolling ball stays and the goal still uses it.
  scene.ball(1, 0.3);
  EXPECT_FALSE(testsupport::capableNow(*skill));
  EXPECT_LT((skill->generateGoal(0, 0)->getVector("Dir") - V(-0.3, 0, 0)).norm(), 1e-9);
}
