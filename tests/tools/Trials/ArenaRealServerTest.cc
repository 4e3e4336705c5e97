// A run's world on the league's own server (skipped when none is installed), with stand-in
// players: the monitor follows robots and ball and moves them; players that exit, crash or hang
// and a server that dies are reported, and nothing is left running.
#include "trials/Arena.hh"
#include "trials/ProcFs.hh"
#include "trials/Steps.hh"
#include "trials/Trial.hh"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

using namespace trials;

namespace {

#define SKIP_WITHOUT_SERVER()                                                                                \
  if (std::string why = LeagueServer::missing(); !why.empty())                                               \
  GTEST_SKIP() << why

ArenaOptions standInOptions() {
  ArenaOptions options;
  options.program = TRIAL_STANDIN_PLAYER;
  return options;
}

/// Whether this process has no child left (every process a test started has ended and been
/// collected).
bool noChildLeft() {
  return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

/// A player program that is the stand-in with these options first.
std::string standInWith(std::string const& options) {
  std::string const path = testing::TempDir() + "standin-" + std::to_string(getpid()) + ".sh";
  std::ofstream(path) << "#!/bin/sh\nexec " << TRIAL_STANDIN_PLAYER << " " << options << " \"$@\"\n";
  chmod(path.c_str(), 0755);
  return path;
}

TEST(ArenaRealServer, FollowsRobotsOfThreeTypesAndMovesRobotsAndBall) {
  SKIP_WITHOUT_SERVER();
  {
    Arena arena(standInOptions());
    Player& first = arena.join("TeamA", 1, "-", {"--type", "0"});
    Player& second = arena.join("TeamA", 2, "-", {"--type", "4"});
    Player& other = arena.join("TeamB", 5, "-", {"--type", "1"});
    EXPECT_EQ(Side::Left, first.side);
    EXPECT_EQ(Side::Left, second.side);
    EXPECT_EQ(Side::Right, other.side);
    EXPECT_EQ(0, arena.scene().find(Side::Left, 1)->type);
    EXPECT_EQ(4, arena.scene().find(Side::Left, 2)->type);
    EXPECT_EQ(1, arena.scene().find(Side::Right, 5)->type);

    // Before the kick-off the referee puts the ball back on the centre spot every cycle: a ball
    // placed in a cycle before play is on would not stay.
    setPlayMode(arena, "PlayOn");
    arena.send(command::moveRobot(Side::Left, 1, -3, 2, 0.45, M_PI / 2));
    arena.send(command::placeBall({1, -2, 0.042}));
    arena.run(1.0);
    Scene const& scene = arena.scene();
    Robot const& moved = *scene.find(Side::Left, 1);
    EXPECT_NEAR(-3, moved.torso.x, 0.1);
    EXPECT_NEAR(2, moved.torso.y, 0.1);
    EXPECT_NEAR(M_PI / 2, moved.heading, 0.15);
    EXPECT_NEAR(1, scene.ball.x, 0.05);
    EXPECT_NEAR(-2, scene.ball.y, 0.05);
    EXPECT_STREQ("PlayOn", playModeName(scene.playMode));
    // The game clock runs with the simulation once play is on.
    double const gameTime = scene.gameTime;
    arena.run(2.0);
    EXPECT_NEAR(gameTime + 2.0, arena.scene().gameTime, 0.1);
    for (std::string const& event : arena.events())
      EXPECT_NE(std::string::npos, event.find(" started again: ")) << event;
    EXPECT_EQ(0u, arena.players().size() - 3);
  }
  EXPECT_TRUE(noChildLeft());
}

// A player held while a newcomer starts (a sync-mode server runs no cycle meanwhile) answers the
// server again once the newcomer is there: the run goes on with both.
TEST(ArenaRealServer, AHeldPlayerPlaysOnOnceTheNewcomerIsThere) {
  SKIP_WITHOUT_SERVER();
  {
    ArenaOptions options = standInOptions();
    options.hangSeconds = 3;
    Arena arena(options);
    Player& held = arena.join("TeamA", 2, "-");
    Player& newcomer = arena.join("TeamA", 1, "-", {}, &held);
    EXPECT_EQ(Side::Left, newcomer.side);
    EXPECT_NE("T", statFields(held.process->pid()).at(0));
    // Still stopped, it would keep the server from its next cycle until killed as hung.
    arena.run(2.0);
    EXPECT_STREQ("playing", statusName(held.status));
    EXPECT_STREQ("playing", statusName(newcomer.status));
    EXPECT_TRUE(arena.events().empty() ||
                arena.events().front().find(" started again: ") != std::string::npos);
  }
  EXPECT_TRUE(noChildLeft());
}

// A loaded server can leave a newcomer without a message for longer than the player waits; the
// player gives up and is started again rather than missing from the run.
TEST(ArenaRealServer, StartsAgainANewcomerThatHeardNothingFromTheServer) {
  SKIP_WITHOUT_SERVER();
  {
    std::string const marker = testing::TempDir() + "silent-once-" + std::to_string(getpid());
    std::remove(marker.c_str());
    std::string const path = testing::TempDir() + "silent-once-" + std::to_string(getpid()) + ".sh";
    std::ofstream(path) << "#!/bin/sh\nif [ ! -e " << marker << " ]; then touch " << marker
                        << "; echo 'error: Server seems to have given up' >&2; exit 1; fi\nexec "
                        << TRIAL_STANDIN_PLAYER << " \"$@\"\n";
    chmod(path.c_str(), 0755);
    ArenaOptions options = standInOptions();
    options.program = path;
    Arena arena(options);
    Player& player = arena.join("TeamA", 1, "-");
    EXPECT_EQ(Side::Left, player.side);
    EXPECT_STREQ("playing", statusName(player.status));
    ASSERT_FALSE(arena.events().empty());
    EXPECT_EQ("TeamA 1 started again: the server said nothing to it on its arrival", arena.events().front());
    std::remove(marker.c_str());
    std::remove(path.c_str());
  }
  EXPECT_TRUE(noChildLeft());
}

TEST(ArenaRealServer, ReportsPlayersThatExitCrashOrHangAndPlaysOnWithoutThem) {
  SKIP_WITHOUT_SERVER();
  {
    ArenaOptions options = standInOptions();
    options.playerFaultEndsRun = false;
    options.hangSeconds = 3;
    Arena arena(options);
    std::vector<std::vector<std::string>> const faults = {{},
                                                          {"--exit-after", "100"},
                                                          {"--crash-after", "100"},
                                                          {"--hang-after", "150"},
                                                          {"--spin-after", "150"}};
    for (std::size_t i = 0; i < faults.size(); ++i)
      arena.join("TeamA", static_cast<int>(i) + 1, "-", faults[i]);
    // A sync-mode server stalls on a player that stops answering until the player is removed.
    arena.run(30.0);
    std::vector<std::string> statuses;
    for (auto const& player : arena.players())
      statuses.push_back(statusName(player->status));
    EXPECT_EQ((std::vector<std::string>{"playing", "exited", "crashed", "hung", "hung"}), statuses);
    auto const& players = arena.players();
    EXPECT_EQ("exited with status 3: stand-in: leaves as asked", players[1]->what);
    EXPECT_EQ(0u, players[2]->what.find("killed by signal 6")) << players[2]->what;
    EXPECT_EQ("stopped answering the server for 3 s (killed)", players[3]->what);
    std::vector<std::string> ends;
    for (std::string const& event : arena.events())
      if (event.find("started again") == std::string::npos)
        ends.push_back(event);
    ASSERT_EQ(4u, ends.size());
    EXPECT_EQ(0u, ends[1].find("TeamA 3 crashed: killed by signal 6")) << ends[1];
    for (std::size_t i = 1; i < players.size(); ++i)
      EXPECT_FALSE(players[i]->process->running());
  }
  EXPECT_TRUE(noChildLeft());
}

TEST(ArenaRealServer, AServerThatDiesEndsTheRunAndLeavesNothingBehind) {
  SKIP_WITHOUT_SERVER();
  {
    Arena arena(standInOptions());
    Player& player = arena.join("TeamA", 1, "-");
    arena.run(1.0);
    kill(arena.server().pid(), SIGKILL);
    try {
      arena.run(60.0);
      ADD_FAILURE() << "the run went on without its server";
    } catch (RunFault const& fault) {
      std::string const what = fault.what();
      EXPECT_TRUE(what.find("the server died (killed by signal 9") == 0 ||
                  what.find("the server closed the monitor connection") == 0)
          << what;
    }
    arena.shutdown();
    EXPECT_FALSE(player.process->running());
  }
  EXPECT_TRUE(noChildLeft());
}

TEST(ArenaRealServer, ATrialRunWhosePlayerFailsIsAFailedRun) {
  SKIP_WITHOUT_SERVER();
  TrialSettings settings;
  settings.program = standInWith("--crash-after 30");
  settings.conf = "-";
  RunResult result = runTrial(*findTrial("walk"), settings);
  std::remove(settings.program.c_str());
  EXPECT_EQ(0u, result.failure.find("Vornmantle 1 crashed: killed by signal 6")) << result.failure;
  EXPECT_TRUE(result.figures.empty());
  EXPECT_TRUE(noChildLeft());

  settings.program = "/nonexistent/player";
  result = runTrial(*findTrial("walk"), settings);
  EXPECT_EQ("cannot start /nonexistent/player: No such file or directory", result.failure);
  EXPECT_TRUE(noChildLeft());
}

} // namespace
