/*
 * Checks how Types turns enum values into names and back, and how it answers questions about
 * players. Name lookups stand alone, but team mate checks depend on shared singletons: WorldModel
 * holds the number of players, read from Conf, and AgentModel the agent's own shirt number.
 * Singletons outlive a test, so tests that rely on their state set it first, Conf before
 * WorldModel.
 */
#include "Types/Types.hh"
#include "AgentModel/AgentModel.hh"
#include "Conf/Conf.hh"
#include "WorldModel/WorldModel.hh"
#include "support/ConfText.hh"

#include <gtest/gtest.h>

using nalt::Types;

namespace {

TEST(Types, NamesAndUnnamedValues) {
  EXPECT_EQ("???", Types::nameOf(Types::CENTERCIRCLE));
  EXPECT_EQ("NOBJECTS", Types::nameOf(Types::NOBJECTS));
  EXPECT_EQ("???", Types::nameOf(static_cast<Types::Object>(33)));
  EXPECT_EQ("???", Types::nameOf(static_cast<Types::Object>(-1)));
  EXPECT_EQ("GOAL2THEM", Types::nameOf(Types::GOAL2THEM));
  EXPECT_EQ("???", Types::nameOf(Types::UNKNOWN_PLAYMODE));
  EXPECT_EQ("???", Types::nameOf(static_cast<Types::PlayMode>(28)));
  EXPECT_EQ("GAME_OVER", Types::nameOf(Types::GAME_OVER));
  EXPECT_EQ("???", Types::nameOf(Types::UNKNOWN_SIDE));
  EXPECT_EQ("RIGHT", Types::nameOf(Types::RIGHT));
  EXPECT_EQ("???", Types::nameOf(static_cast<Types::JointType>(0)));
  EXPECT_EQ("JOINTTYPE", Types::nameOf(Types::JOINTTYPE));
  EXPECT_EQ("RARM4", Types::nameOf(Types::RARM4));
  EXPECT_EQ("NJOINTS", Types::nameOf(Types::NJOINTS));
  EXPECT_EQ("RFOOT", Types::nameOf(Types::RFOOT));
  EXPECT_EQ("???", Types::nameOf(static_cast<Types::BodyPart>(29)));
}

// The second argument picks the enum and is what comes back when nothing matches: "play_on"
// differs in case, so GAME_OVER returns. NOBJECTS has a name but is not found, hence BALL.
TEST(Types, LookUpByName) {
  EXPECT_EQ(Types::PLAY_ON, Types::objectEnumFor("PLAY_ON", Types::GAME_OVER));
  EXPECT_EQ(Types::GAME_OVER, Types::objectEnumFor("play_on", Types::GAME_OVER));
  EXPECT_EQ(Types::UNKNOWN_PLAYMODE, Types::objectEnumFor("???", Types::GAME_OVER));
  EXPECT_EQ(Types::OPPONENT3, Types::objectEnumFor("OPPONENT3", Types::BALL));
  EXPECT_EQ(Types::BALL, Types::objectEnumFor("NOBJECTS", Types::BALL));
  EXPECT_EQ(Types::CENTERCIRCLE, Types::objectEnumFor("???", Types::BALL));
}

TEST(Types, PlayerTestsWithElevenPlayers) {
  nalt::Singleton<nalt::Conf>::initialize();
  nalt::Singleton<nalt::WorldModel>::initialize();
  EXPECT_TRUE(Types::isTeamMate(Types::TEAMMATE11));
  EXPECT_FALSE(Types::isTeamMate(Types::OPPONENT1));
  EXPECT_TRUE(Types::isPlayer(Types::OPPONENT11));
  EXPECT_FALSE(Types::isPlayer(Types::FLAG1US));
  EXPECT_FALSE(Types::isFlag(Types::GOAL1US));
  EXPECT_TRUE(Types::isFlag(Types::FLAG2THEM));
  EXPECT_EQ(1, Types::unumFor(Types::OPPONENT1));
  EXPECT_TRUE(Types::isKeeper(Types::OPPONENT1));
  EXPECT_TRUE(Types::isKeeper(Types::TEAMMATE1));
  EXPECT_EQ(-1, Types::unumFor(Types::BALL));
  EXPECT_EQ(-1, Types::unumFor(Types::FLAG1US));
  EXPECT_EQ(Types::OPPONENT4, Types::getOpponentWithUnum(4));
  EXPECT_EQ(11, Types::getMaxPlayer());
  EXPECT_EQ(22, Types::getMaxOpponent());
}

// The player count limits our team, not the opponents: with 3 players TEAMMATE4 is no player,
// while OPPONENT11 still is. Number 4 is therefore invalid for a team mate and valid for an
// opponent.
TEST(Types, PlayerTestsWithThreePlayers) {
  testsupport::useParameters("<numberofplayers>3</numberofplayers>");
  nalt::Singleton<nalt::WorldModel>::initialize();
  EXPECT_TRUE(Types::isTeamMate(Types::TEAMMATE3));
  EXPECT_FALSE(Types::isTeamMate(Types::TEAMMATE4));
  EXPECT_FALSE(Types::isPlayer(Types::TEAMMATE4));
  EXPECT_TRUE(Types::isPlayer(Types::OPPONENT11));
  EXPECT_TRUE(Types::isOpponent(Types::OPPONENT4));
  EXPECT_EQ(-1, Types::unumFor(Types::TEAMMATE4));
  EXPECT_EQ(3, Types::getMaxPlayer());
  testing::internal::CaptureStderr();
  EXPECT_EQ(32, Types::getTeamMateWithUnum(4));
  EXPECT_EQ("(Types::getTeamMateWithUnum) Invalid unum: 4\n", testing::internal::GetCapturedStderr());
  EXPECT_EQ(15, Types::getOpponentWithUnum(4));
}

TEST(Types, InvalidUnumsPrintAndGiveNoObject) {
  nalt::Singleton<nalt::Conf>::initialize();
  nalt::Singleton<nalt::WorldModel>::initialize();
  nalt::Singleton<nalt::AgentModel>::initialize();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Types::NOBJECTS, Types::getOpponentWithUnum(0));
  EXPECT_EQ(Types::NOBJECTS, Types::getOpponentWithUnum(12));
  EXPECT_EQ(Types::NOBJECTS, Types::getTeamMateWithUnum(12));
  // The agent's number 0 resolves to NOBJECTS, so TEAMMATE1 differs and NOBJECTS itself matches.
  // These two calls print the last two lines of the expected output.
  EXPECT_FALSE(Types::isMe(Types::TEAMMATE1)); // own shirt number still 0
  EXPECT_TRUE(Types::isMe(Types::NOBJECTS));
  EXPECT_EQ("(Types::getOpponentWithUnum) Invalid unum: 0\n"
            "(Types::getOpponentWithUnum) Invalid unum: 12\n"
            "(Types::getTeamMateWithUnum) Invalid unum: 12\n"
            "(Types::getTeamMateWithUnum) Invalid unum: 0\n"
            "(Types::getTeamMateWithUnum) Invalid unum: 0\n",
            testing::internal::GetCapturedStderr());
  nalt::Singleton<nalt::AgentModel>::getInstance().setUnum(3);
  EXPECT_TRUE(Types::isMe(Types::TEAMMATE3));
  EXPECT_FALSE(Types::isMe(Types::OPPONENT3));
}

TEST(Types, WorksWithoutWorldModelWhereItNeedsNone) {
  nalt::Singleton<nalt::WorldModel>::destroy();
  EXPECT_FALSE(Types::isTeamMate(Types::BALL));
  EXPECT_FALSE(Types::isPlayer(Types::BALL));
  EXPECT_TRUE(Types::isOpponent(Types::OPPONENT5));
  testing::internal::CaptureStderr();
  // Number 0 is refused before the player count is needed, so no WorldModel is required. TEAMMATE1
  // below does need the count, and throws.
  EXPECT_EQ(Types::NOBJECTS, Types::getTeamMateWithUnum(0));
  testing::internal::GetCapturedStderr();
  EXPECT_THROW(Types::isTeamMate(Types::TEAMMATE1), std::runtime_error);
}

} // namespace
