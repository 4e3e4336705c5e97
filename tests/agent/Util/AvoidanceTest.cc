#include "Util/Util.hh"

#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

using vorn::Util;

namespace {

// The agent at the centre facing the field's +y, so local points are field points; the target is
// 2 m straight ahead.
class UtilAvoid : public testing::Test {
protected:
  UtilAvoid() { scene.me(0, 0, M_PI / 2); }

  double factor() const { return Util::s_avoidFactors.at(scene.ball().record()); }

  testsupport::PlayerScene scene;
  Eigen::Vector3d const target{0, 2, 0};
  Eigen::Vector3d result{9, 9, 9};
};

TEST_F(UtilAvoid, BlockingObstacleBendsTheTargetToTheSideNearerThePath) {
  scene.ball(0.1, 1);
  EXPECT_TRUE(Util::checkAvoid(result, target, scene.ball(), 0.25));
  EXPECT_EQ(1, factor());
  EXPECT_TRUE(result.isApprox(Eigen::Vector3d(-0.15, 1, 0))) << result.transpose();

  scene.ball(0, 1); // right on the path: both sides are as near; the right-hand one
  EXPECT_TRUE(Util::checkAvoid(result, target, scene.ball(), 0.25));
  EXPECT_TRUE(result.isApprox(Eigen::Vector3d(0.25, 1, 0))) << result.transpose();
}

TEST_F(UtilAvoid, ObstaclesOffThePathAtTheAgentOrPastTheTargetDoNotBlock) {
  for (Eigen::Vector2d const& at :
       {Eigen::Vector2d(0.5, 1), Eigen::Vector2d(0, -0.2), Eigen::Vector2d(0.1, 2.1)}) {
    scene.ball(at.x(), at.y());
    EXPECT_FALSE(Util::checkAvoid(result, target, scene.ball(), 0.25)) << at.transpose();
    EXPECT_EQ(target, result);
    EXPECT_EQ(0, factor()); // remembered all the same
  }
}

TEST_F(UtilAvoid, FactorFadesOverOneSecondAfterTheObstacleLeaves) {
  scene.ball(0.1, 1);
  Util::checkAvoid(result, target, scene.ball(), 0.25);
  scene.ball(0.6, 1); // off the path now
  for (int cycle = 0; cycle < 25; ++cycle)
    Util::updateAvoidFactors();
  EXPECT_NEAR(0.5, factor(), 1e-12);
  EXPECT_TRUE(Util::checkAvoid(result, target, scene.ball(), 0.25));
  // Halfway between the side point beside the ball (0.35, 1) and the target.
  EXPECT_TRUE(result.isApprox(Eigen::Vector3d(0.175, 1.5, 0))) << result.transpose();

  for (int cycle = 0; cycle < 30; ++cycle)
    Util::updateAvoidFactors();
  EXPECT_EQ(0, factor());
  EXPECT_FALSE(Util::checkAvoid(result, target, scene.ball(), 0.25));
  EXPECT_EQ(target, result);
}

TEST_F(UtilAvoid, TargetAtTheAgentIsLeftAsItIs) {
  scene.ball(0, 0.1);
  Util::checkAvoid(result, target, scene.ball(), 0.25); // the factor is up
  for (Eigen::Vector3d const& at : {Eigen::Vector3d(0, 0, 0), Eigen::Vector3d(0, 0, 0.5)}) {
    EXPECT_FALSE(Util::checkAvoid(result, at, scene.ball(), 0.25));
    EXPECT_EQ(at, result);
  }
}

} // namespace
