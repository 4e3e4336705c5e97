// How the trial tool starts and stops the league's server, with a stand-in installed in its place
// (a program that only holds the server's ports, behind a launcher script): stopping it ends the
// launcher's real server and frees its ports, what escapes it is reported, and a stop request ends
// a server that is starting and starts no further run.
#include "trials/LeagueServer.hh"
#include "trials/Arena.hh"
#include "trials/ProcFs.hh"
#include "trials/Trial.hh"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace trials;

namespace {

namespace fs = std::filesystem;

class LeagueServerStandIn : public ::testing::Test {
protected:
  void SetUp() override {
    char folder[] = "/tmp/vorn-league-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    d_home = folder;
    for (char const* dir : {"/bin", "/share/simspark", "/share/rcssserver3d"})
      fs::create_directories(d_home + dir);
    if (char const* home = std::getenv("LEAGUE_SERVER_HOME"))
      d_oldHome = home;
    setenv("LEAGUE_SERVER_HOME", d_home.c_str(), 1);
  }

  void TearDown() override {
    if (d_oldHome.empty())
      unsetenv("LEAGUE_SERVER_HOME");
    else
      setenv("LEAGUE_SERVER_HOME", d_oldHome.c_str(), 1);
    clearStopRequest();
    std::ifstream escaped(escapedPidFile());
    if (pid_t pid = 0; escaped >> pid && pid > 0)
      kill(pid, SIGKILL);
    std::error_code ignored;
    fs::remove_all(d_home, ignored);
  }

  /// Installs the server's program: a shell script with this body.
  void installLauncher(std::string const& body) const {
    std::string const path = d_home + "/bin/rcssserver3d";
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
  }

  std::string escapedPidFile() const { return d_home + "/escaped.pid"; }

  std::string d_home;
  std::string d_oldHome;
};

TEST_F(LeagueServerStandIn, AServerBehindALauncherStopsWithItsPortsFreed) {
  // The launcher waits for the real server, which keeps the ports.
  installLauncher(std::string("\"") + STANDIN_LEAGUE_SERVER + "\" \"$@\"\necho the server ended\n");
  LeagueServer server;
  int const ports[] = {server.agentPort(), server.monitorPort()};
  pid_t const group = server.pid();
  for (int port : ports)
    EXPECT_TRUE(listening(port)) << port;
  EXPECT_EQ("", server.stop());
  EXPECT_FALSE(groupRuns(group));
  for (int port : ports)
    EXPECT_FALSE(listening(port)) << port;
}

TEST_F(LeagueServerStandIn, WhatEscapesTheServersProcessGroupIsReported) {
  // A real server that leaves the launcher's process group (a session of its own) is out of reach.
  installLauncher(std::string("setsid \"") + STANDIN_LEAGUE_SERVER + "\" --pid-file " + escapedPidFile() +
                  " \"$@\" &\nwait\n");
  Arena arena(ArenaOptions{});
  int const agentPort = arena.server().agentPort();
  int const monitorPort = arena.server().monitorPort();
  std::string const leftBehind = arena.shutdown();
  EXPECT_EQ("the league server's ports " + std::to_string(agentPort) + " and " + std::to_string(monitorPort) +
                " are still taken after it was stopped",
            leftBehind);
}

TEST_F(LeagueServerStandIn, AStopRequestEndsAServerThatIsStarting) {
  // A server that never listens: without the request the arena would wait for it.
  installLauncher("exec sleep 100\n");
  requestStop();
  try {
    LeagueServer server;
    ADD_FAILURE() << "a server that does not listen started";
  } catch (std::runtime_error const& error) {
    EXPECT_STREQ("interrupted while the league server started", error.what());
  }
  // A run takes it for the interruption it is.
  EXPECT_THROW(Arena{ArenaOptions{}}, Interrupted);
}

TEST_F(LeagueServerStandIn, AStopRequestStartsNoFurtherRun) {
  std::string const started = d_home + "/started";
  installLauncher("echo started >>" + started + "\nexec \"" + STANDIN_LEAGUE_SERVER + "\" \"$@\"\n");
  TrialSettings settings;
  settings.program = TRIAL_STANDIN_PLAYER;
  requestStop();
  EXPECT_THROW(runTrial(*findTrial("stand"), settings), Interrupted);
  EXPECT_NE(0, access(started.c_str(), F_OK)) << "a server was started";
}

} // namespace
