// The team scripts, run with a stand-in player that only records how it was started: which robot
// types the team plays (the league refuses a team that breaks its rules), that a start whose
// players end at once fails, that bad options start nothing, and that stopping ends exactly the
// processes the start kept, never a process that took one of their ids since.
#include "support/TestData.hh"
#include "trials/ProcFs.hh"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string const s_root = testsupport::dataPath("../..");

bool alive(pid_t pid) {
  // A process that ended but was not reaped by its parent counts as ended.
  std::vector<std::string> fields = trials::statFields(pid);
  return !fields.empty() && fields[0] != "Z";
}

class TeamScripts : public ::testing::Test {
protected:
  void SetUp() override {
    char folder[] = "/tmp/vorn-team-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    d_folder = folder;
    d_logs = d_folder + "/logs";
    d_player = d_folder + "/player";
    // Records its arguments, then waits to be ended (and ends its own child with it); a minute at most.
    std::ofstream(d_player) << "#!/usr/bin/env bash\n"
                               "echo \"$@\" >>\""
                            << d_folder
                            << "/started\"\n"
                               "sleep 60 & child=$!\n"
                               "trap 'kill $child; exit 0' TERM\n"
                               "wait\n";
    chmod(d_player.c_str(), 0755);
  }

  void TearDown() override {
    run("scripts/team-stop --logs " + d_logs + " >/dev/null 2>&1");
    if (d_other > 0) {
      kill(d_other, SIGKILL);
      waitpid(d_other, nullptr, 0);
    }
    run("rm -rf " + d_folder);
  }

  /// Runs a command in the project's folder, two minutes at most.
  int run(std::string const& command) const {
    int status = std::system(("cd " + s_root + " && timeout 120 " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int start(std::string const& player, std::string const& options = "") const {
    return run("scripts/team-start -t Stand_in -p 3999 --gap 0 --player " + player + " --logs " + d_logs +
               " " + options + " >/dev/null 2>" + d_folder + "/errors");
  }

  std::vector<std::string> keptLines() const { return testsupport::readLines(d_logs + "/pids"); }

  std::vector<pid_t> kept() const {
    std::vector<pid_t> pids;
    for (std::string const& line : keptLines())
      pids.push_back(std::atoi(line.c_str()));
    return pids;
  }

  /// Starts a process that any test of the program's name in a command line takes for a player
  /// (it follows the player program's file), which dies with this test.
  pid_t startOther() {
    d_other = fork();
    if (d_other == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      execlp("tail", "tail", "-f", d_player.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return d_other;
  }

  /// Lines of a pid file that name the other process by its id but not as itself: a file from
  /// before start times were kept, another start time, another boot.
  std::vector<std::string> staleLinesFor(pid_t pid) const {
    std::string const id = std::to_string(pid);
    std::string const started = trials::statFields(pid).at(19);
    std::string const boot = testsupport::readLines("/proc/sys/kernel/random/boot_id").at(0);
    return {id, id + " " + std::to_string(std::stoll(started) - 1) + " " + boot,
            id + " " + started + " 00000000-0000-0000-0000-000000000000"};
  }

  std::string d_folder;
  std::string d_logs;
  std::string d_player;
  pid_t d_other = -1;
};

TEST_F(TeamScripts, StartsElevenOnRobotTypesTheLeagueAccepts) {
  ASSERT_EQ(0, start(d_player));
  // The players write their line as they start; give the last one a moment.
  std::vector<std::string> lines;
  for (int i = 0; i < 50 && lines.size() < 11;
       ++i, std::this_thread::sleep_for(std::chrono::milliseconds(100)))
    lines = testsupport::readLines(d_folder + "/started");
  ASSERT_EQ(11u, lines.size());

  std::set<int> shirts;
  std::map<int, int> perType;
  for (std::string const& line : lines) {
    SCOPED_TRACE(line);
    std::istringstream in(line);
    std::map<std::string, std::string> options;
    for (std::string option, value; in >> option >> value;)
      options[option] = value;
    EXPECT_EQ("Stand_in", options["-t"]);
    EXPECT_EQ("127.0.0.1", options["-h"]);
    EXPECT_EQ("3999", options["-p"]);
    shirts.insert(std::atoi(options["-u"].c_str()));
    std::string const conf = options["-c"];
    ASSERT_EQ(0, access(conf.c_str(), R_OK)) << "no configuration " << conf;
    std::size_t at = conf.rfind("/type");
    ASSERT_NE(std::string::npos, at);
    int type = std::atoi(conf.c_str() + at + 5);
    // The configuration names its own robot type in the scene.
    EXPECT_NE(std::string::npos,
              testsupport::readFile(s_root + "/conf/agentmodel-type" + std::to_string(type) + ".xml")
                  .find("nao/nao_hetero.rsg " + std::to_string(type) + "\""));
    ++perType[type];
  }
  EXPECT_EQ(11u, shirts.size());
  EXPECT_EQ(1, *shirts.begin());
  EXPECT_EQ(11, *shirts.rbegin());
  EXPECT_GE(perType.size(), 3u);
  for (auto const& [a, countA] : perType) {
    EXPECT_LE(countA, 7) << "type " << a;
    for (auto const& [b, countB] : perType) {
      if (a < b) {
        EXPECT_LE(countA + countB, 9) << "types " << a << " and " << b;
      }
    }
  }
}

TEST_F(TeamScripts, StopEndsTheKeptProcessesAndNothingElse) {
  ASSERT_EQ(0, start(d_player));
  std::vector<pid_t> pids = kept();
  ASSERT_EQ(11u, pids.size());
  // A team that runs is not started twice.
  EXPECT_NE(0, start(d_player));
  EXPECT_EQ(pids, kept());

  // The ids of a team that ended on its own may have gone to other processes since.
  pid_t other = startOther();
  ASSERT_LT(0, other);
  std::ofstream pidFile(d_logs + "/pids", std::ios::app);
  for (std::string const& line : staleLinesFor(other))
    pidFile << line << "\n";
  pidFile.close();

  ASSERT_EQ(0, run("scripts/team-stop --logs " + d_logs + " >/dev/null"));
  for (pid_t pid : pids)
    EXPECT_FALSE(alive(pid)) << "player process " << pid;
  EXPECT_TRUE(alive(other));
  // Nothing left to stop.
  EXPECT_NE(0, run("scripts/team-stop --logs " + d_logs + " 2>/dev/null"));
}

TEST_F(TeamScripts, AnIdThatOtherProcessesTookDoesNotBlockAStart) {
  pid_t other = startOther();
  ASSERT_LT(0, other);
  ASSERT_EQ(0, mkdir(d_logs.c_str(), 0755));
  std::ofstream pidFile(d_logs + "/pids");
  for (std::string const& line : staleLinesFor(other))
    pidFile << line << "\n";
  pidFile.close();

  EXPECT_EQ(0, start(d_player)) << testsupport::readFile(d_folder + "/errors");
  EXPECT_EQ(11u, kept().size());
  EXPECT_TRUE(alive(other));
}

TEST_F(TeamScripts, AStartFailsWithTheLastLinesOfPlayersThatEnd) {
  // The player's shirt number follows -u: the 8th argument.
  std::ofstream(d_folder + "/refused") << "#!/bin/sh\necho 'cannot connect to 127.0.0.1:3999' >&2\nexit 1\n";
  std::ofstream(d_folder + "/seventh") << "#!/bin/sh\n[ \"$8\" = 7 ] || exec " << d_player
                                       << " \"$@\"\necho 'no such field in the configuration' >&2\nexit 1\n";
  for (char const* name : {"refused", "seventh"})
    chmod((d_folder + "/" + name).c_str(), 0755);
  struct Case {
    std::string player;
    std::string line;
    int ended;
  };
  std::vector<Case> const cases = {{d_folder + "/refused", "cannot connect to 127.0.0.1:3999", 11},
                                   {d_folder + "/missing", "No such file or directory", 11},
                                   {d_folder + "/seventh", "no such field in the configuration", 1}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.player);
    EXPECT_EQ(1, start(c.player));
    std::string const errors = testsupport::readFile(d_folder + "/errors");
    EXPECT_NE(std::string::npos, errors.find(std::to_string(c.ended) + " of 11 players")) << errors;
    EXPECT_NE(std::string::npos, errors.find(c.line)) << errors;
    if (c.ended == 1) {
      EXPECT_NE(std::string::npos, errors.find("player 7,")) << errors;
      EXPECT_EQ(std::string::npos, errors.find("player 6,")) << errors;
    }
    run("scripts/team-stop --logs " + d_logs + " >/dev/null");
  }
}

TEST_F(TeamScripts, BadOptionsStartAndStopNothing) {
  std::vector<std::string> const badStarts = {"-p abc",   "-p 0",     "-p 65536",    "-p ''", "--gap x",
                                              "--gap -1", "--gap ''", "-t ../other", "-t ''", "--gap"};
  for (std::string const& options : badStarts) {
    SCOPED_TRACE(options);
    EXPECT_EQ(2, start(d_player, options));
    EXPECT_NE("", testsupport::readFile(d_folder + "/errors"));
    EXPECT_NE(0, access(d_logs.c_str(), F_OK)) << "made its folder";
    EXPECT_NE(0, access((d_folder + "/started").c_str(), F_OK)) << "started a player";
  }

  ASSERT_EQ(0, start(d_player));
  // A team name is no path: not even one that leads to a running team.
  std::string const path = "../../../../../../../../../../.." + d_logs;
  for (std::string const& team : {path, std::string("a/b"), std::string("''")}) {
    SCOPED_TRACE(team);
    EXPECT_EQ(2, run("scripts/team-stop -t " + team + " 2>/dev/null"));
  }
  for (pid_t pid : kept())
    EXPECT_TRUE(alive(pid));
}

} // namespace
