/*
 * Feeds server messages through the decoder into WorldModel and checks the game state that
 * results: side, play mode, game time, score and who kicks off. A message goes through perceive(),
 * which fills Cochlea, and then update(), which moves on only if the clock has advanced. State
 * builds up from message to message, so the order of calls within a test matters. A test that
 * needs a blank state midway calls start() or SetUp() again, which sets up the configuration and
 * singletons anew. Some tests use short hand-written messages, others replay recorded ones.
 */
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "WorldModel/WorldModel.hh"
#include "support/ConfText.hh"
#include "support/Perception.hh"
#include "support/TestData.hh"

#include <gtest/gtest.h>

using namespace nalt;
using testsupport::perceive;

namespace {

class GameStateTest : public testing::Test {
protected:
  void SetUp() override { start("<halftimerestart>1</halftimerestart>"); }

  // The parameters come first because WorldModel reads its configuration when it is initialised.
  // Calling this again in the middle of a test drops the side, score and times gathered so far.
  void start(std::string const& parameters) {
    testsupport::useParameters(parameters);
    Singleton<Cochlea>::initialize();
    Singleton<Clock>::initialize<RC3DClock>();
    Singleton<WorldModel>::initialize();
  }

  // Looked up on each call instead of being kept in a member, since start() may have set up
  // another model in the meantime.
  WorldModel& model() { return Singleton<WorldModel>::getInstance(); }

  /// One cycle: the message is decoded, then the clock and the game state update.
  void receive(std::string const& message) {
    perceive(message);
    model().update();
  }

  /// A message at time `now` with the given game-state fields.
  void receive(double now, std::string const& gameState) {
    // std::to_string writes six decimals, so steps of 0.02 s between messages survive and the
    // clock sees a new time.
    receive("(time (now " + std::to_string(now) + "))(GS " + gameState + ")");
  }

  /// Every message of a recorded sample file, in order.
  void play(std::string const& file) {
    for (auto const& line : testsupport::readLines(testsupport::dataPath("samples/" + file)))
      receive(line);
  }
};

TEST_F(GameStateTest, FirstMessageOnTheLeft) {
  receive("(time (now 12.30))(GS (unum 1) (team left) (t 0.00) (pm BeforeKickOff))");
  EXPECT_EQ(Types::LEFT, model().getSide());
  EXPECT_EQ(0, model().getGameTime());
  // No step can be measured yet, so this is the value the model starts with. It lasts until two
  // game times that count have arrived.
  EXPECT_EQ(0.04, model().getGameTimeStep());
  EXPECT_EQ(Types::BEFORE_KICKOFF, model().getPlayMode());
  EXPECT_EQ(Types::UNKNOWN_PLAYMODE, model().getPreviousPlayMode());
  EXPECT_DOUBLE_EQ(12.3, model().getTime());
  EXPECT_DOUBLE_EQ(12.3, model().getFirstTime());
  EXPECT_EQ(1, model().getNumMessages());
  EXPECT_TRUE(model().weGetKickOff());

  receive("(time (now 12.32))(GS (t 0.00) (pm BeforeKickOff))");
  EXPECT_DOUBLE_EQ(12.32, model().getTime());
  EXPECT_DOUBLE_EQ(12.3, model().getFirstTime());
  EXPECT_EQ(2, model().getNumMessages());
  // The previous mode is that of the message before, not the last different one: two equal
  // messages make both modes BEFORE_KICKOFF.
  EXPECT_EQ(Types::BEFORE_KICKOFF, model().getPreviousPlayMode());
}

TEST_F(GameStateTest, GameTimeAndItsStep) {
  receive(1.0, "(team left) (t 4.00) (pm PlayOn)");
  receive(1.02, "(t 4.02) (pm PlayOn)");
  EXPECT_DOUBLE_EQ(4.02, model().getGameTime());
  EXPECT_DOUBLE_EQ(4.0, model().getPreviousGameTime());
  // The step is the difference of two decimal times, 4.02 - 4.00, which is not exactly 0.02 in
  // binary, hence the tolerance.
  EXPECT_NEAR(0.02, model().getGameTimeStep(), 1e-12);
  // A game time of 0 counts as absent.
  receive(1.04, "(t 0.00) (pm PlayOn)");
  EXPECT_DOUBLE_EQ(4.02, model().getGameTime());
  EXPECT_NEAR(0.02, model().getGameTimeStep(), 1e-12);
}

TEST_F(GameStateTest, SideIsToldOnce) {
  receive(1.0, "(t 0.00) (pm BeforeKickOff)");
  EXPECT_EQ(Types::UNKNOWN_SIDE, model().getSide());
  // The side may arrive after the first message. Once known it stays: the later "left" is ignored,
  // so a stray team field cannot swap the two teams' modes and goals.
  receive(1.02, "(team right) (t 0.00) (pm BeforeKickOff)");
  EXPECT_EQ(Types::RIGHT, model().getSide());
  receive(1.04, "(team left) (t 0.00) (pm BeforeKickOff)");
  EXPECT_EQ(Types::RIGHT, model().getSide());
}

// Each server mode is tried on the left, on the right and with no side told. With no side, a mode
// naming a team is taken as the opponents' whichever team it names, so both KickOff_Left and
// KickOff_Right give KICKOFF_THEM.
TEST_F(GameStateTest, SideBasedPlayModesBecomeTeamRelative) {
  struct Case {
    char const* server;
    Types::PlayMode left, right, unknown;
  } const cases[] = {
      {"KickOff_Left", Types::KICKOFF_US, Types::KICKOFF_THEM, Types::KICKOFF_THEM},
      {"KickOff_Right", Types::KICKOFF_THEM, Types::KICKOFF_US, Types::KICKOFF_THEM},
      {"free_kick_left", Types::FREEKICK_US, Types::FREEKICK_THEM, Types::FREEKICK_THEM},
      {"free_kick_right", Types::FREEKICK_THEM, Types::FREEKICK_US, Types::FREEKICK_THEM},
      {"Goal_Left", Types::GOAL_US, Types::GOAL_THEM, Types::GOAL_THEM},
      {"Goal_Right", Types::GOAL_THEM, Types::GOAL_US, Types::GOAL_THEM},
      {"goal_kick_left", Types::GOAL_KICK_US, Types::GOAL_KICK_THEM, Types::GOAL_KICK_THEM},
      {"goal_kick_right", Types::GOAL_KICK_THEM, Types::GOAL_KICK_US, Types::GOAL_KICK_THEM},
      {"corner_kick_left", Types::CORNER_KICK_US, Types::CORNER_KICK_THEM, Types::CORNER_KICK_THEM},
      {"corner_kick_right", Types::CORNER_KICK_THEM, Types::CORNER_KICK_US, Types::CORNER_KICK_THEM},
      {"KickIn_Left", Types::KICKIN_US, Types::KICKIN_THEM, Types::KICKIN_THEM},
      {"KickIn_Right", Types::KICKIN_THEM, Types::KICKIN_US, Types::KICKIN_THEM},
      {"PlayOn", Types::PLAY_ON, Types::PLAY_ON, Types::PLAY_ON},
      {"BeforeKickOff", Types::BEFORE_KICKOFF, Types::BEFORE_KICKOFF, Types::BEFORE_KICKOFF},
  };
  for (auto const& c : cases) {
    char const* teams[] = {"(team left)", "(team right)", ""};
    Types::PlayMode expected[] = {c.left, c.right, c.unknown};
    for (int side = 0; side < 3; ++side) {
      // A side once told would stick, so each combination needs a new model.
      SetUp();
      receive(2.0, std::string(teams[side]) + " (t 10.00) (pm " + c.server + ")");
      EXPECT_EQ(expected[side], model().getPlayMode()) << c.server << " on side " << side;
    }
  }
}

// These messages carry no score fields, so the goal is counted from the play mode. As the mode
// becomes GOAL_THEM, the opponents get the point.
TEST_F(GameStateTest, UnknownSideGivesTheOpponentsTheKickOffAndTheGoal) {
  receive(1.0, "(t 0.00) (pm KickOff_Left)");
  EXPECT_EQ(Types::KICKOFF_THEM, model().getPlayMode());
  receive(1.02, "(t 5.00) (pm Goal_Left)");
  EXPECT_EQ(Types::GOAL_THEM, model().getPlayMode());
  EXPECT_EQ(0, model().getGoalsUs());
  EXPECT_EQ(1, model().getGoalsThem());
}

TEST_F(GameStateTest, WithoutTheServersScoreEachGoalCountsOnce) {
  receive(1.0, "(team left) (t 7.00) (pm PlayOn)");
  // The server repeats a goal mode over many cycles. Only the change into it counts, so three
  // messages give one goal. The later Goal_Right pair shows the same with differing game times,
  // 15.00 and 15.02.
  for (double t : {1.02, 1.04, 1.06})
    receive(t, "(t 7.14) (pm Goal_Left)");
  EXPECT_EQ(Types::GOAL_US, model().getPlayMode());
  EXPECT_EQ(1, model().getGoalsUs());
  EXPECT_FALSE(model().weGetKickOff());
  receive(1.08, "(t 10.14) (pm KickOff_Right)");
  EXPECT_EQ(Types::KICKOFF_THEM, model().getPlayMode());
  // The kick-off in between ended the first goal mode, so this is a new change into it and the
  // count goes from 1 to 2.
  receive(1.10, "(t 12.00) (pm Goal_Left)");
  EXPECT_EQ(2, model().getGoalsUs());
  receive(1.12, "(t 15.00) (pm Goal_Right)");
  receive(1.14, "(t 15.02) (pm Goal_Right)");
  EXPECT_EQ(Types::GOAL_THEM, model().getPlayMode());
  EXPECT_EQ(1, model().getGoalsThem());
  EXPECT_EQ(2, model().getGoalsUs());
  // After their goal we kick off.
  EXPECT_TRUE(model().weGetKickOff());
}

TEST_F(GameStateTest, TheServersScoreIsTheScore) {
  // A monitor may set the score without any goal mode; a goal mode then counts nothing more.
  receive(1.0, "(team left) (sl 0) (sr 0) (t 7.00) (pm PlayOn)");
  receive(1.02, "(sl 2) (sr 1) (t 7.02) (pm PlayOn)");
  EXPECT_EQ(2, model().getGoalsUs());
  EXPECT_EQ(1, model().getGoalsThem());
  // The score already includes this goal. Counting the mode as well would give 4 instead of 3.
  receive(1.04, "(sl 3) (sr 1) (t 7.04) (pm Goal_Left)");
  receive(1.06, "(sl 3) (sr 1) (t 7.06) (pm Goal_Left)");
  EXPECT_EQ(3, model().getGoalsUs());
  EXPECT_EQ(1, model().getGoalsThem());
  // A message without it, or with one that is no score, falls back to counting.
  receive(1.08, "(sl -1) (sr x) (t 8.00) (pm Goal_Right)");
  // The last valid score was 3 to 1, and the change to Goal_Right adds one to theirs.
  EXPECT_EQ(2, model().getGoalsThem());

  // On the right the left team's goals are theirs.
  start("");
  receive(1.0, "(team right) (sl 4) (sr 1) (t 7.00) (pm PlayOn)");
  EXPECT_EQ(1, model().getGoalsUs());
  EXPECT_EQ(4, model().getGoalsThem());

  // Until the side is told the score cannot be read, and nothing is counted either.
  start("");
  // Score fields are present but cannot be assigned to a team. Unlike a message without them, this
  // one does not fall back to counting the goal mode.
  receive(1.0, "(sl 1) (sr 0) (t 7.00) (pm Goal_Left)");
  EXPECT_EQ(0, model().getGoalsUs());
  EXPECT_EQ(0, model().getGoalsThem());
}

TEST_F(GameStateTest, GameOverEndsPlay) {
  receive(1.0, "(team left) (t 10.00) (pm PlayOn)");
  receive(1.02, "(t 600.00) (pm GameOver)");
  EXPECT_EQ(Types::GAME_OVER, model().getPlayMode());
  EXPECT_EQ(Types::PLAY_ON, model().getPreviousPlayMode());
  // A name the server does not use changes nothing.
  receive(1.04, "(t 600.00) (pm Halftime)");
  EXPECT_EQ(Types::GAME_OVER, model().getPlayMode());
  EXPECT_DOUBLE_EQ(600, model().getGameTime());
}

TEST_F(GameStateTest, SameClockTimeChangesNothing) {
  receive(1.0, "(team left) (t 10.00) (pm PlayOn)");
  // No time perceptor: the clock stands, so the game state is not read again.
  receive("(GS (team right) (t 11.00) (pm Goal_Right))");
  // The message count stays at 1 too, since update() leaves before it touches the game state.
  EXPECT_EQ(1, model().getNumMessages());
  EXPECT_EQ(Types::LEFT, model().getSide());
  EXPECT_EQ(Types::PLAY_ON, model().getPlayMode());
  EXPECT_DOUBLE_EQ(10, model().getGameTime());
  EXPECT_EQ(0, model().getGoalsThem());
}

TEST_F(GameStateTest, KickOffBeforeKickOff) {
  struct Case {
    int halftimeRestart;
    char const* team;
    char const* gameTime;
    bool weGetKickOff;
  } const cases[] = {
      {1, "left", "0.00", true},    {1, "left", "0.50", true},    {1, "left", "1.00", false},
      {1, "left", "300.00", true},  {1, "left", "300.50", true},  {1, "left", "301.00", true},
      {1, "left", "301.50", false}, {1, "right", "0.00", false},  {1, "right", "300.50", false},
      {0, "left", "0.00", true},    {0, "left", "300.50", false}, {0, "right", "0.00", false},
      {0, "right", "0.50", true},   {0, "right", "300.50", true},
  };
  for (auto const& c : cases) {
    start("<halftimerestart>" + std::to_string(c.halftimeRestart) + "</halftimerestart>");
    // A first game time, so that a later 0 stays absent: set it in a message of its own.
    receive(1.0, std::string("(team ") + c.team + ") (t " + c.gameTime + ") (pm BeforeKickOff)");
    EXPECT_EQ(c.weGetKickOff, model().weGetKickOff())
        << "restart " << c.halftimeRestart << ", " << c.team << ", game time " << c.gameTime;
  }
  start("");
  receive(1.0, "(t 0.00) (pm BeforeKickOff)");
  EXPECT_FALSE(model().weGetKickOff()); // side not told yet
}

// The recordings run one after another on the same model, so the goal from the second is still in
// the score after the third.
TEST_F(GameStateTest, RecordedFirstHalfOnTheLeft) {
  play("a-teamA-unum1-beforekickoff-beam-m10-0-headsweep-300.txt");
  EXPECT_EQ(Types::LEFT, model().getSide());
  EXPECT_EQ(Types::BEFORE_KICKOFF, model().getPlayMode());
  EXPECT_TRUE(model().weGetKickOff());
  EXPECT_EQ(300, model().getNumMessages());

  play("e1-goal-left-then-kickoff-right-teamA-unum1.txt");
  EXPECT_EQ(1, model().getGoalsUs());
  EXPECT_EQ(0, model().getGoalsThem());
  EXPECT_EQ(Types::KICKOFF_THEM, model().getPlayMode());
  EXPECT_FALSE(model().weGetKickOff());

  // Half time: the left team kicks off the second half.
  play("e3-halftime-playon-to-beforekickoff-teamA-unum1.txt");
  EXPECT_EQ(Types::BEFORE_KICKOFF, model().getPlayMode());
  EXPECT_DOUBLE_EQ(300.02, model().getGameTime());
  // At 300.02 the game time lies in the span from 300 to 301, and the fixture sets halftimerestart
  // to 1, so the left side has the kick-off again.
  EXPECT_TRUE(model().weGetKickOff());
  EXPECT_EQ(1, model().getGoalsUs());
  EXPECT_DOUBLE_EQ(471.6, model().getFirstTime());
}

TEST_F(GameStateTest, RecordedStartOnTheRight) {
  play("c-teamB-unum1-right-side-beforekickoff-beam-m10-0-headsweep-300.txt");
  EXPECT_EQ(Types::RIGHT, model().getSide());
  EXPECT_EQ(Types::BEFORE_KICKOFF, model().getPlayMode());
  EXPECT_FALSE(model().weGetKickOff());
}

// The clock is put back before Cochlea is removed, so that each exception comes from one missing
// singleton. The count of 0 shows that neither failed call registered a message.
TEST_F(GameStateTest, NeedsItsSingletons) {
  Singleton<Clock>::destroy();
  EXPECT_THROW(model().update(), std::runtime_error);
  Singleton<Clock>::initialize<RC3DClock>();
  Singleton<Cochlea>::destroy();
  EXPECT_THROW(model().updateGameState(), std::runtime_error);
  EXPECT_EQ(0, model().getNumMessages());
}

} // namespace
