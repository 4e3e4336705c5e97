/*
 * Sets the game clock and checks the head joint goals generated for that moment: joint 0 pans,
 * joint 1 tilts, both with a fixed gain.
 */
#include "Behavior/LookAround/LookAround.hh"

#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::PlayerScene;

TEST(LookAround, SweepsWithTheGameClock) {
  PlayerScene scene;
  vorn::LookAround look("look", "tree");
  struct Case {
    // Angles are in radians. The rows fit pan = 120 degrees * sin(pi * t) and tilt = 22.5 degrees
    // * sin(4 * pi * t) - 0.5: at t = 0.125 the tilt peaks while the pan is at sin(pi / 8).
    double time, pan, tilt;
  } const cases[] = {
      {0, 0, -0.5},
      {0.5, 120 * M_PI / 180, -0.5},
      {1.5, -120 * M_PI / 180, -0.5},
      {0.125, std::sin(M_PI / 8) * 120 * M_PI / 180, 22.5 * M_PI / 180 - 0.5},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.time);
    scene.time(c.time);
    nalt::rf<nalt::StateNode> pan = look.generateGoal(0, 0), tilt = look.generateGoal(0, 1);
    EXPECT_NEAR(c.pan, pan->getMean("Angle"), 1e-12);
    EXPECT_NEAR(c.tilt, tilt->getMean("Angle"), 1e-12);
    EXPECT_EQ(0.2, pan->getMean("Gain"));
    EXPECT_EQ(0.2, tilt->getMean("Gain"));
  }
  // No third joint: the gain alone.
  nalt::rf<nalt::StateNode> other = look.generateGoal(0, 2);
  EXPECT_FALSE(other->findVar("Angle"));
  EXPECT_EQ(0.2, other->getMean("Gain"));
  EXPECT_TRUE(look.getCapability(nullptr, nullptr).isCapable());
}
