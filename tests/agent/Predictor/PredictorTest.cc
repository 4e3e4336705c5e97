#include "Predictor/Predictor.hh"

#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

using testsupport::SceneLocalizer;
using vorn::Predictor;

namespace {

// The agent at the centre facing the field's +y: local x and y are the field's, local z is the
// height above the torso centre.
class PredictorTest : public testing::Test {
protected:
  PredictorTest() { scene.me(0, 0, M_PI / 2); }

  void ballAtLocal(double x, double y, double z, double vx, double vy, double vz) {
    scene.ball(x, y).height(z + SceneLocalizer::torsoHeight).velocity(vx, vy, vz);
  }

  testsupport::PlayerScene scene;
};

TEST_F(PredictorTest, LocalRestPointExtrapolatesOnlyARollingBall) {
  ballAtLocal(1, 0, 0.04, 0.3, 0.3, 0); // 0.42 m/s: lying still
  EXPECT_TRUE(Predictor::ballEndPosLocal(false).isApprox(Eigen::Vector3d(1, 0, 0.04)));
  EXPECT_TRUE(Predictor::ballEndPosLocal(true).isApprox(Eigen::Vector3d(1, 0, 0)));

  ballAtLocal(1, 0, 0.04, 0.6, 0, 2); // z is never extrapolated
  EXPECT_TRUE(
      Predictor::ballEndPosLocal(false).isApprox(Eigen::Vector3d(1 + 0.6 * 0.6666667, 0, 0.04), 1e-12));

  ballAtLocal(1, 0, 0.04, 0, 0.5, 0); // exactly 0.5 m/s rolls
  EXPECT_TRUE(Predictor::ballEndPosLocal(true).isApprox(Eigen::Vector3d(1, 0.5 * 0.6666667, 0), 1e-12));
}

TEST_F(PredictorTest, GlobalRestPointAlwaysExtrapolates) {
  scene.ball(2, 1).height(0.04).velocity(0.3, 0, 0.1);
  EXPECT_TRUE(Predictor::ballEndPosGlobal(false).isApprox(Eigen::Vector3d(2.2, 1, 0.04 + 0.2 / 3), 1e-12));
  EXPECT_TRUE(Predictor::ballEndPosGlobal(true).isApprox(Eigen::Vector3d(2.2, 1, 0), 1e-12));
  scene.ball(2, 1).velocity(0.01, 0);
  EXPECT_TRUE(Predictor::ballEndPosGlobal(true).isApprox(Eigen::Vector3d(2 + 0.02 / 3, 1, 0), 1e-12));
}

} // namespace
