/*
 * Checks the text by which the detector names the current situation. In PLAY_ON the answer depends
 * on who holds the ball; in the other modes tested it is the play mode's team-relative name. The
 * fixture pairs a detector with a scene, changed through playMode() and possessor(), and runs
 * every test for both sides, so the names must not depend on the side played.
 */
#include "XVSituationDetector/XVSituationDetector.hh"

#include "support/CountingNew.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <string>

namespace {

using nalt::Types;

class Situations : public ::testing::TestWithParam<Types::Side> {
protected:
  Situations() : scene(2, GetParam()) {}

  std::string situation() { return detector.getSituation(); }

  testsupport::PlayerScene scene;
  vorn::XVSituationDetector detector;
};

INSTANTIATE_TEST_SUITE_P(BothSides, Situations, ::testing::Values(Types::LEFT, Types::RIGHT),
                         [](::testing::TestParamInfo<Types::Side> const& info) {
                           return info.param == Types::LEFT ? "Left" : "Right";
                         });

TEST_P(Situations, PlayOnIsOursWhileAFieldPlayerOfOursHoldsTheBall) {
  scene.playMode(Types::PLAY_ON);
  EXPECT_EQ("playonthem", situation()); // nobody holds it
  scene.possessor(scene.mate(5, 1, 1));
  EXPECT_EQ("playonus", situation());
  scene.possessor(scene.localizer().getMe());
  EXPECT_EQ("playonus", situation());
  // The keeper, shirt 1, is one of ours but does not count as a field player, so the answer falls
  // back to playonthem.
  scene.possessor(scene.mate(1, -14, 0)); // our keeper
  EXPECT_EQ("playonthem", situation());
  scene.possessor(scene.opponent(5, 1, 1));
  EXPECT_EQ("playonthem", situation());
}

TEST_P(Situations, AskedEveryCycleWithoutMakingAText) {
  // The two modes cover both ways to an answer: possession in play-on, and the mode's name
  // elsewhere.
  scene.possessor(scene.mate(5, 1, 1));
  for (Types::PlayMode mode : {Types::PLAY_ON, Types::KICKOFF_THEM}) {
    scene.playMode(mode);
    testsupport::startCountingAllocations();
    // The result is bound by reference; copying it into a string could itself allocate and spoil
    // the count.
    std::string const& text = detector.currentSituation();
    EXPECT_EQ(0, testsupport::stopCountingAllocations());
    EXPECT_EQ(mode == Types::PLAY_ON ? "playonus" : "KICKOFF_THEM", text);
  }
}

TEST_P(Situations, OtherPlayModesByTheirTeamRelativeNames) {
  // A mate has the ball throughout, which would mean playonus in play-on, so the loop also shows
  // that possession has no say in these modes.
  scene.possessor(scene.mate(5, 1, 1));
  for (Types::PlayMode mode : {Types::BEFORE_KICKOFF, Types::KICKOFF_US, Types::KICKOFF_THEM,
                               Types::FREEKICK_US, Types::GOAL_KICK_THEM, Types::CORNER_KICK_US,
                               Types::CORNER_KICK_THEM, Types::KICKIN_THEM, Types::GOAL_US}) {
    scene.playMode(mode);
    EXPECT_EQ(Types::nameOf(mode), situation());
  }
  scene.playMode(Types::KICKOFF_US);
  // The loop compares with nameOf() only; this literal pins the actual spelling.
  EXPECT_EQ("KICKOFF_US", situation());
}

} // namespace
