#include "Behavior/LookAt/LookAt.hh"

#include "AgentModel/AgentModel.hh"
#include "Math/Math.hh"
#include "support/ConfText.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// The agent at the centre facing their goal (local x is field -y, local y field +x), playing.
class LookAtTest : public ::testing::Test {
protected:
  LookAtTest() {
    scene.playMode(nalt::Types::PLAY_ON);
    // The body's pose with every joint at 0: the head above the torso.
    nalt::SAgentModel::getInstance().update();
  }

  nalt::rf<vorn::LookAt> lookAt(std::string const& params = "") {
    testsupport::useConf(
        "<conf><behavior-tree id='tree'><behaviors><behavior id='look' type='LookAt'><param>" + params +
        "</param></behavior></behaviors></behavior-tree></conf>");
    return new vorn::LookAt("look", "tree");
  }

  static bool capable(vorn::LookAt& look) { return look.getCapability(nullptr, nullptr).isCapable(); }

  /// The ball alive and still at exactly the local point p, set without the scene's frame arithmetic.
  void ballAtLocal(V const& p) {
    scene.ball().alive();
    Eigen::VectorXd mu = Eigen::VectorXd::Zero(6);
    mu.head<3>() = p;
    scene.ball().record()->localDistribution->init(mu, 0.01 * Eigen::MatrixXd::Identity(6, 6));
  }

  PlayerScene scene;
};

} // namespace

TEST_F(LookAtTest, CapableOnlyWhileTheBallIsTrackedAndNearOrTheGameIsKnown) {
  nalt::rf<vorn::LookAt> look = lookAt();
  ballAtLocal(V(0, 0.5, 0));
  EXPECT_TRUE(capable(*look));
  scene.ball().dead();
  EXPECT_FALSE(capable(*look));
  ballAtLocal(V(0, 0.5, 0));
  scene.playMode(nalt::Types::BEFORE_KICKOFF);
  EXPECT_FALSE(capable(*look));
  scene.playMode(nalt::Types::PLAY_ON);

  // At exactly the distance the player counts decide: three of each are needed by default (the
  // agent's own record is never alive).
  ballAtLocal(V(0, 1, 0));
  EXPECT_FALSE(capable(*look));
  for (unsigned unum = 1; unum <= 3; ++unum)
    scene.opponent(unum).alive();
  EXPECT_FALSE(capable(*look));
  for (unsigned unum = 3; unum <= 5; ++unum)
    scene.mate(unum).alive();
  EXPECT_TRUE(capable(*look));
  scene.opponent(2).dead();
  EXPECT_FALSE(capable(*look));

  // With minimums of 0 the counts always pass.
  EXPECT_TRUE(
      capable(*lookAt("<minaliveplayers>0</minaliveplayers><minaliveopponents>0</minaliveopponents>")));
  scene.ball().dead();
  EXPECT_FALSE(
      capable(*lookAt("<minaliveplayers>0</minaliveplayers><minaliveopponents>0</minaliveopponents>")));
}

TEST_F(LookAtTest, ANegativeMinimumIsAConfigurationError) {
  EXPECT_THROW(lookAt("<minaliveplayers>-1</minaliveplayers>"), std::runtime_error);
  EXPECT_THROW(lookAt("<minaliveopponents>-3</minaliveopponents>"), std::runtime_error);
}

TEST_F(LookAtTest, PointsTheHeadAtTheBall) {
  nalt::rf<vorn::LookAt> look = lookAt();
  ballAtLocal(V(0, 3, 0));
  look->preGenerateGoal(0);
  nalt::rf<nalt::StateNode> pan = look->generateGoal(0, 0), tilt = look->generateGoal(0, 1);
  V head = nalt::SAgentModel::getInstance().getLimb(nalt::Types::HEAD)->d_transform.translation();
  ASSERT_GT(head.z(), 0.1);
  V polar = nalt::Math::cartesianToPolar(V(0, 3, 0) - head);
  EXPECT_NEAR(0, pan->getMean("Angle"), 1e-9) << "straight ahead";
  EXPECT_DOUBLE_EQ(polar.y(), pan->getMean("Angle"));
  EXPECT_DOUBLE_EQ(polar.z(), tilt->getMean("Angle"));
  EXPECT_LT(tilt->getMean("Angle"), 0) << "down to the ground";
  EXPECT_EQ(0.2, pan->getMean("Gain"));
  EXPECT_EQ(0.2, tilt->getMean("Gain"));
  // To the left: a positive pan.
  ballAtLocal(V(-2, 2, 0));
  look->preGenerateGoal(0);
  EXPECT_GT(look->generateGoal(0, 0)->getMean("Angle"), 0.5);
  double azimuth = look->getAzimuth();
  // An estimate that is no number keeps the last direction.
  ballAtLocal(V(NAN, 2, 0));
  look->preGenerateGoal(0);
  EXPECT_EQ(azimuth, look->generateGoal(0, 0)->getMean("Angle"));
  nalt::rf<nalt::StateNode> other = look->generateGoal(0, 2);
  EXPECT_FALSE(other->findVar("Angle"));
  EXPECT_EQ(0.2, other->getMean("Gain"));
}
