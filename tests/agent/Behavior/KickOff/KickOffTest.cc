/*
 * Moves one player through play modes and positions and checks that the kick-off behaviour is
 * capable just in our own kick-off, close to the field's centre.
 */
#include "Behavior/KickOff/KickOff.hh"

#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

using nalt::Types;
using testsupport::PlayerScene;

TEST(KickOff, OurKickOffFromNearTheCentre) {
  PlayerScene scene;
  nalt::rf<nalt::Behavior> kickOff = new vorn::KickOff("kickoff", "tree");
  auto capable = [&] { return kickOff->setGoal(new nalt::StateNode()).isCapable(); };
  // The limit is a distance of 1 that is itself excluded: (0, -0.999) passes, while (0.6, 0.8),
  // exactly 1 away diagonally, fails.
  struct Case {
    Types::PlayMode mode;
    double x, y;
    bool capable;
  } const cases[] = {
      {Types::KICKOFF_US, -0.3, 0.2, true},  {Types::KICKOFF_US, 0, -0.999, true},
      {Types::KICKOFF_US, -1, 0, false},     {Types::KICKOFF_US, 0.6, 0.8, false},
      {Types::KICKOFF_THEM, -0.3, 0, false}, {Types::PLAY_ON, -0.3, 0, false},
  };
  for (Case const& c : cases) {
    scene.playMode(c.mode);
    scene.me(c.x, c.y);
    EXPECT_EQ(c.capable, capable()) << Types::nameOf(c.mode) << " " << c.x << "," << c.y;
  }
}
