// The player program on the league's own server (skipped when none is installed or the player is
// not built): it stands, walks, gets up, a full team gets its shirt numbers, and it ends with a
// clear line when its server dies. Bounds are loose: they hold on a loaded machine.
#include "trials/Arena.hh"
#include "trials/LeagueServer.hh"
#include "trials/ProcFs.hh"
#include "trials/Steps.hh"
#include "trials/Trial.hh"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

using namespace trials;

namespace {

#ifdef VORN_AGENT_PROGRAM
char const* const s_player = VORN_AGENT_PROGRAM;
#else
char const* const s_player = "";
#endif

/// Why these tests cannot run here, or empty.
std::string unavailable() {
  if (std::string why = LeagueServer::missing(); !why.empty())
    return why;
  if (access(s_player, X_OK) != 0)
    return "the player program is not built";
  return "";
}

#define SKIP_WHEN_UNAVAILABLE()                                                                              \
  if (std::string why = unavailable(); !why.empty())                                                         \
  GTEST_SKIP() << why

TrialSettings playerSettings() {
  TrialSettings settings;
  settings.program = s_player;
  settings.confFolder = TRIALS_CONF_FOLDER;
  return settings;
}

ArenaOptions playerOptions() {
  ArenaOptions options;
  options.program = s_player;
  return options;
}

TEST(PlayerRealServer, BeamsItselfAndStandsTenSecondsWithoutFalling) {
  SKIP_WHEN_UNAVAILABLE();
  // The server at times aborts in its beam code (an assertion of its physics library), which
  // is no fault of the player: such a run is played again.
  RunResult result;
  for (int run = 0; run < 3; ++run) {
    result = runTrial(*findTrial("stand"), playerSettings());
    if (result.failure.find("the server died") != 0)
      break;
  }
  ASSERT_FALSE(result.failed()) << result.failure;
  // Shirt number 1 beams itself to (-14, 0); the server adds up to 0.05 m of noise.
  EXPECT_NEAR(-14, result.figure("x"), 0.3);
  EXPECT_NEAR(0, result.figure("y"), 0.3);
  EXPECT_EQ(0, result.figure("falls"));
  EXPECT_LT(result.figure("moved"), 0.3);
}

TEST(PlayerRealServer, WalksThreeMetresForward) {
  SKIP_WHEN_UNAVAILABLE();
  TrialSettings const settings = playerSettings();
  Arena arena(playerOptions());
  Player& player = arena.join(s_trialTeam, 1, confFor(*findTrial("walk"), settings));
  arena.run(1.0);
  placeRobot(arena, player, -12, 0, 0, 2.0);
  setPlayMode(arena, "PlayOn");
  Robot const start = robotOf(arena, player);
  FallCounter falls;
  arena.run(60.0, [&](Scene const&) {
    Robot const& robot = robotOf(arena, player);
    // A fall ends it: the referee would later put the lying robot metres away, outside the field.
    return falls.see(robot) || robot.torso.x - start.torso.x >= 3.0;
  });
  EXPECT_GE(robotOf(arena, player).torso.x - start.torso.x, 3.0) << "within 60 s";
  EXPECT_EQ(0, falls.falls());
  EXPECT_LT(std::fabs(robotOf(arena, player).torso.y - start.torso.y), 1.0);
}

// Each get-up trial tips the player over with its own configuration (trials/getup-*.xml) and times
// the way up. Checked is what the shipped motions do every time on this server, not their targets
// (the trial figures): up within the trial's 30 s from the front, the back and either side (a roll
// onto the front, then the front get-up; on the left side the roll plays mirrored) in 10 of 10 runs
// on type 0, so one of four runs must.
TEST(PlayerRealServer, TipsOverAndTakesItsWayUpFromTheFrontTheBackAndEitherSide) {
  SKIP_WHEN_UNAVAILABLE();
  TrialSettings const settings = playerSettings();
  struct Case {
    char const* trial;
    int runs;
    std::function<bool(RunResult const&)> done;
  } const cases[] = {
      {"getup-front", 4, [](RunResult const& r) { return r.figure("success") == 1; }},
      {"getup-back", 4, [](RunResult const& r) { return r.figure("success") == 1; }},
      {"getup-side", 4, [](RunResult const& r) { return r.figure("success") == 1; }},
      {"getup-side-left", 4, [](RunResult const& r) { return r.figure("success") == 1; }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.trial);
    Trial const& trial = *findTrial(c.trial);
    bool done = false;
    for (int run = 0; run < c.runs && !done; ++run) {
      RunResult const result = runTrial(trial, settings);
      ASSERT_FALSE(result.failed()) << result.failure;
      // It lies the way the trial tips it.
      for (std::string const& note : result.notes)
        EXPECT_EQ(std::string::npos, note.find("instead")) << note;
      done = c.done(result);
    }
    EXPECT_TRUE(done);
  }
}

TEST(PlayerRealServer, ATeamOfElevenOnFourRobotTypesGetsItsShirtNumbers) {
  SKIP_WHEN_UNAVAILABLE();
  TrialSettings const settings = playerSettings();
  // Eleven players beaming before kick-off make the server's abort in its beam code likely: a
  // team whose server dies plays again.
  // In real time: in sync mode the server waits for a player still building its trees, and the
  // players already on the field, hearing nothing for 5 s on a loaded machine, rightly give up.
  ArenaOptions options = playerOptions();
  options.sync = false;
  // Eleven players building their trees at once under the sanitizers on two cores: one that joined
  // early may not read for well over 20 s before its first decision.
  options.hangSeconds = 90;
  for (int attempt = 1;; ++attempt) {
    try {
      Arena arena(options);
      for (int unum = 1; unum <= 11; ++unum) {
        int const type = robotTypeForShirt(unum);
        Player const& player = arena.join("Vornmantle", unum, confForType(type, settings));
        ASSERT_EQ(Side::Left, player.side);
        Robot const* robot = arena.scene().find(Side::Left, unum);
        ASSERT_NE(nullptr, robot);
        EXPECT_EQ(type, robot->type) << "shirt number " << unum;
      }
      arena.run(1.0);
      for (auto const& player : arena.players())
        EXPECT_STREQ("playing", statusName(player->status)) << player->label << ": " << player->what;
      return;
    } catch (RunFault const& fault) {
      if (attempt == 4 || std::string(fault.what()).find("the server died") != 0)
        FAIL() << fault.what();
    }
  }
}

TEST(PlayerRealServer, EndsWithOneClearLineWhenItsServerDies) {
  SKIP_WHEN_UNAVAILABLE();
  LeagueServer server;
  Launch launch;
  launch.program = s_player;
  launch.arguments = {"-t", "Vornmantle", "-h", "127.0.0.1", "-p", std::to_string(server.agentPort()),
                      "-u", "1"};
  std::string const log = testing::TempDir() + "player-" + std::to_string(getpid()) + ".err";
  launch.errors = log;
  Process player(launch);
  auto const start = std::chrono::steady_clock::now();
  auto waited = [&start] { return std::chrono::steady_clock::now() - start > std::chrono::seconds(60); };
  while (player.running() && !connectionOf(player.pid(), server.agentPort()).found && !waited())
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Well into its game.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ASSERT_TRUE(player.running()) << player.fate() << ": " << lastLine(log);
  kill(server.pid(), SIGKILL);
  while (player.running() && !waited())
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_FALSE(player.running()) << "still running a minute after its server died";
  EXPECT_EQ(0u, player.fate().find("exited with status")) << player.fate();
  EXPECT_FALSE(lastLine(log).empty());
  std::remove(log.c_str());
}

} // namespace
