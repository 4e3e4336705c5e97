// Whatever the goal, the body, the ball and the clock, no gait output is ever not a finite number.
#include "GaitGenerator/IKLocusGaitGenerator.hh"
#include "GaitGenerator/SimpleSineGaitGenerator.hh"

#include "support/GaitScene.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using testsupport::GaitScene;
using vorn::GaitParams;

namespace {

bool finite(vorn::IKLocusGaitGenerator::Step const& s) {
  // One test of the sum covers all six numbers: a NaN or an infinity in any term carries through,
  // and opposite infinities add up to NaN.
  return std::isfinite(s.height + s.side + s.length + s.zBase + s.turn + s.hipYawPitch) &&
         s.direction.allFinite() && s.faceDir.allFinite() && s.leftStart.allFinite() &&
         s.leftEnd.allFinite() && s.rightStart.allFinite() && s.rightEnd.allFinite();
}

TEST(GaitOutputs, RandomGoalsBodiesBallsAndClocksNeverGiveANonFiniteOutput) {
  double const inf = std::numeric_limits<double>::infinity();
  double const specials[] = {0, std::nan(""), inf, -inf, 1e300, -1e300, 1e-300};
  double const steps[] = {0, 0.04, 0.3, 7};
  GaitScene scene;
  testing::internal::CaptureStdout(); // kicks found, ankles out of reach
  // Fixed seeds make a failure repeatable. The generators are new for each seed but the scene
  // carries over, so a failing seed run alone may not meet the same state.
  for (unsigned seed = 1; seed <= 150; ++seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    auto pick = [&](auto const& list) { return list[rng() % std::size(list)]; };

    vorn::IKLocusGaitGenerator ik("g");
    vorn::SimpleSineGaitGenerator sine("g");
    for (int cycle = 0; cycle < 60; ++cycle) {
      // One cycle in ten takes an odd time step, from a clock that stands still to a jump of 7 s.
      scene.cycle(chance(0.9) ? 0.02 : pick(steps));
      if (chance(0.1))
        scene.me(15 * u(rng), 10 * u(rng), M_PI * u(rng));
      // Each coordinate has a one in five chance of matching the agent's exactly, so about one
      // placement in 25 puts the ball right on the agent, where the direction to it has no length.
      if (chance(0.2))
        scene.ball(scene.localizer().getMe()->getPositionGlobal().x() + (chance(0.2) ? 0 : 2 * u(rng)),
                   scene.localizer().getMe()->getPositionGlobal().y() + (chance(0.2) ? 0 : 2 * u(rng)));
      if (chance(0.2))
        scene.setJoints(2.5 * vorn::GaitGenerator::JointValues::NullaryExpr([&] { return u(rng); }));
      else
        scene.follow(ik);

      GaitParams request;
      // The ordinary draw gives types 0 to 3; 7 lies outside them.
      request.type = chance(0.1) ? 7 : static_cast<int>(rng() % 4);
      // Some requests carry only 1 to 6 parameters instead of the full six; an empty vector is not
      // tried.
      request.params.resize(chance(0.1) ? 1 + rng() % 6 : 6);
      // At 8 percent for each number, about 39 percent of the full requests (1 - 0.92^6) hold at
      // least one special value.
      for (Eigen::Index i = 0; i < request.params.size(); ++i)
        request.params(i) = chance(0.08) ? pick(specials) : 3 * u(rng);

      ik.generate(&request);
      sine.generate(&request);
      ASSERT_TRUE(ik.getJointVelocities().allFinite()) << "seed " << seed << " cycle " << cycle;
      ASSERT_TRUE(sine.getJointVelocities().allFinite()) << "seed " << seed << " cycle " << cycle;
      ASSERT_TRUE(finite(ik.getStep())) << "seed " << seed << " cycle " << cycle;
      // Comparisons with NaN are false, so the range check also catches a phase that is not a
      // number.
      ASSERT_TRUE(ik.getPhase() >= 0 && ik.getPhase() <= 2 * M_PI) << ik.getPhase();
      // The upper bound already refuses NaN and plus infinity; isfinite is needed for minus
      // infinity.
      ASSERT_TRUE(ik.getSpeed() <= 1 && std::isfinite(ik.getSpeed()));
    }
  }
  testing::internal::GetCapturedStdout();
}

} // namespace
