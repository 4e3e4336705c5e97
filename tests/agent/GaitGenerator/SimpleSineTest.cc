#include "GaitGenerator/SimpleSineGaitGenerator.hh"

#include "support/GaitScene.hh"

#include <gtest/gtest.h>

#include <cmath>

using nalt::Types;
using testsupport::GaitScene;
using vorn::GaitParams;
using vorn::SimpleSineGaitGenerator;

namespace {

double const degree = M_PI / 180;

class SimpleSine : public testing::Test {
protected:
  /// The outputs after the given number of cycles of the request (joints held at 0).
  vorn::GaitGenerator::JointValues drive(int cycles, GaitParams const& request) {
    for (int k = 0; k < cycles; ++k) {
      scene.cycle();
      gait.generate(&request);
    }
    return gait.getJointVelocities();
  }

  /// Outputs as the generator's formulas give them at phase 0 for amplitudes A = B = up, W = -Q =
  /// -forward and sway S (the joints at 0).
  static vorn::GaitGenerator::JointValues atPhaseZero(double up, double forward, double sway) {
    vorn::GaitGenerator::JointValues o = vorn::GaitGenerator::JointValues::Zero();
    o(Types::LLEG2) = up - forward;
    o(Types::LLEG4) = -2 * up;
    o(Types::LLEG5) = up + forward;
    o(Types::LLEG3) = sway;
    o(Types::LLEG6) = -sway;
    o(Types::RLEG2) = up + forward;
    o(Types::RLEG4) = -2 * up;
    o(Types::RLEG5) = up - forward;
    o(Types::RLEG3) = -sway;
    o(Types::RLEG6) = sway;
    o(Types::LARM1) = o(Types::RARM1) = -M_PI / 2;
    return o;
  }

  GaitScene scene{
      GaitScene::gait("simplesine", "<upamp>10</upamp><forwardamp>6</forwardamp><sideamp>4</sideamp>")};
  SimpleSineGaitGenerator gait{"g"};
};

TEST_F(SimpleSine, AtPhaseZeroWithFullGainTheAmplitudesAreTheConfiguredOnes) {
  // 1.5 s: the ramp is full and the phase has come round to 0 three times.
  vorn::GaitGenerator::JointValues out = drive(75, GaitParams::walk({0, 10, 0}, {0, 1, 0}));
  EXPECT_EQ(1, gait.getRamp());
  EXPECT_TRUE(out.isApprox(atPhaseZero(10 * degree, 6 * degree, 0), 1e-9)) << out.transpose();
  EXPECT_EQ(scene.now(), gait.getLastTime());
}

TEST_F(SimpleSine, HalfASecondInTheAmplitudesAreHalf) {
  vorn::GaitGenerator::JointValues out = drive(25, GaitParams::walk({0, 10, 0}, {0, 1, 0}));
  EXPECT_NEAR(0.5, gait.getRamp(), 1e-9);
  EXPECT_TRUE(out.isApprox(atPhaseZero(5 * degree, 3 * degree, 0), 1e-9)) << out.transpose();
}

TEST_F(SimpleSine, TheRequestsFirstThreeNumbersAreTheWayToGo) {
  struct Case {
    char const* what;
    GaitParams request;
    double forward, sway;
  } const cases[] = {
      {"to the right", GaitParams::walk({3, 0, 0}, {0, 1, 0}), 0, 8 * degree},
      {"a kick forward", GaitParams::kick({0, 0.5, 0}), 6 * degree, 0},
      // No way to go: stepping on the spot.
      {"stand", GaitParams::stand(), 0, 0},
      {"a zero target", GaitParams::walk({0, 0, 0}, {0, 1, 0}), 0, 0},
  };
  for (Case const& c : cases) {
    SimpleSineGaitGenerator fresh("g"); // the ramp never resets by itself
    vorn::GaitGenerator::JointValues out;
    for (int k = 0; k < 75; ++k) {
      scene.cycle();
      fresh.generate(&c.request);
    }
    out = fresh.getJointVelocities();
    EXPECT_TRUE(out.isApprox(atPhaseZero(10 * degree, c.forward, c.sway), 1e-9))
        << c.what << ": " << out.transpose();
  }
}

TEST_F(SimpleSine, APeriodOfZeroIsAStartUpError) {
  scene.configure(GaitScene::gait("simplesine", "<period>0</period>"), GaitScene::defaultKicks());
  EXPECT_THROW(SimpleSineGaitGenerator("g"), std::runtime_error);
}

} // namespace
