#include "BallPlay/BallPlay.hh"

#include "Predictor/Predictor.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

using nalt::Types;
using testsupport::PlayerScene;
using vorn::BallPlay;

TEST(BallPlay, SetPiecesAndOurOwnKickOffAndGoalKickAreLeftToOtherSkills) {
  for (int mode = Types::UNKNOWN_PLAYMODE; mode <= Types::GAME_OVER; ++mode) {
    bool left = mode == Types::KICKOFF_THEM || mode == Types::FREEKICK_THEM ||
                mode == Types::GOAL_KICK_THEM || mode == Types::GOAL_KICK_US ||
                mode == Types::CORNER_KICK_THEM || mode == Types::KICKIN_THEM || mode == Types::KICKOFF_US;
    EXPECT_EQ(left, BallPlay::leftToSetPiece(static_cast<Types::PlayMode>(mode)))
        << Types::nameOf(static_cast<Types::PlayMode>(mode));
  }
}

TEST(BallPlay, ATeamMateNearerTheRestPointTakesTheBall) {
  PlayerScene scene;
  scene.me(0, 0);
  scene.ball(2, 0);
  auto rest = [] { return vorn::Predictor::ballEndPosLocal(true); };
  EXPECT_FALSE(BallPlay::teamMateTakesIt(rest()));
  // Farther than the agent: no matter.
  scene.mate(3, 5, 0);
  EXPECT_FALSE(BallPlay::teamMateTakesIt(rest()));
  // One lying team-mate 1 m from the point does not count; within 0.7 it does.
  scene.mate(4, 2, 1).lying();
  EXPECT_FALSE(BallPlay::teamMateTakesIt(rest()));
  scene.mate(4, 2, 0.6).lying();
  EXPECT_TRUE(BallPlay::teamMateTakesIt(rest()));
  // Two nearer count, lying or not.
  scene.mate(4, 2, 1).lying();
  scene.mate(5, 2, -1).lying();
  EXPECT_TRUE(BallPlay::teamMateTakesIt(rest()));
  // One standing is enough; a dead record is none.
  scene.mate(5).dead();
  scene.mate(4, 2, 1).lying(false);
  EXPECT_TRUE(BallPlay::teamMateTakesIt(rest()));
  scene.mate(4).dead();
  EXPECT_FALSE(BallPlay::teamMateTakesIt(rest()));
}
