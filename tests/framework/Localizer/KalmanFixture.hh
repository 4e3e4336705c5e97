#ifndef TESTS_LOCALIZER_KALMANFIXTURE_HH
#define TESTS_LOCALIZER_KALMANFIXTURE_HH

#include "Localizer/KalmanLocalizer.hh"
#include "support/PlayerModels.hh"
#include "support/Scene.hh"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

/// One degree in radians.
inline constexpr double degree = M_PI / 180;

/// A player's models with the Kalman localiser installed, fed with messages as the main loop does.
class KalmanFixture : public testing::Test {
protected:
  void TearDown() override { nalt::Singleton<nalt::Localizer>::destroy(); }

  void start(unsigned unum, std::string const& team) {
    testsupport::setUpModels(unum, team);
    nalt::Singleton<nalt::Localizer>::initialize<nalt::KalmanLocalizer>();
  }

  nalt::KalmanLocalizer& localizer() {
    return static_cast<nalt::KalmanLocalizer&>(nalt::Singleton<nalt::Localizer>::getInstance());
  }

  void cycle(std::string const& message) {
    testsupport::decodeCycle(message);
    localizer().update();
  }

  /// Cycles of the scene, 0.02 s apart, with vision in every third one (counted from the first
  /// cycle of the test) unless switched off; the side is told in the first. move changes the scene
  /// after each cycle.
  void play(testsupport::Scene& scene, int cycles, std::function<void(testsupport::Scene&)> move = {},
            bool vision = true) {
    for (int i = 0; i < cycles; ++i) {
      scene.vision = vision && d_cycles % 3 == 0;
      cycle(testsupport::perceptionMessage(scene));
      ++d_cycles;
      scene.side.clear();
      scene.time += 0.02;
      if (move)
        move(scene);
    }
  }

  Eigen::Vector3d selfPosition() { return localizer().getGlobalTransformation().translation(); }

  /// The direction the torso faces in the field, radians.
  double heading() {
    Eigen::Vector3d forward = localizer().getGlobalTransformation().linear().col(1);
    return std::atan2(forward.y(), forward.x());
  }

  static double angleBetween(double a, double b) { return std::abs(std::remainder(a - b, 2 * M_PI)); }

  int d_cycles = 0;
};

#endif
