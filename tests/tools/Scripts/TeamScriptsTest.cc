// The team scripts, run with a stand-in player that only records how it was started: which robot
// types the team plays (the league refuses a team that breaks its rules) and that stopping ends
// exactly the processes the start kept.
#include "support/TestData.hh"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string const s_root = testsupport::dataPath("../..");

bool alive(pid_t pid) {
  // A process that ended but was not reaped by its parent counts as ended.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

class TeamScripts : public ::testing::Test {
protected:
  void SetUp() override {
    char folder[] = "/tmp/vorn-team-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    d_folder = folder;
    d_player = d_folder + "/player";
    // Records its arguments, then waits to be ended (and ends its own child with it).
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
    run("scripts/team-stop --logs " + d_folder + "/logs >/dev/null 2>&1");
    run("rm -rf " + d_folder);
  }

  int run(std::string const& command) const {
    return std::system(("cd " + s_root + " && " + command).c_str());
  }

  int start() const {
    return run("scripts/team-start -t Stand_in -p 3999 --gap 0 --player " + d_player + " --logs " + d_folder +
               "/logs >/dev/null 2>&1");
  }

  std::vector<pid_t> kept() const {
    std::vector<pid_t> pids;
    std::ifstream file(d_folder + "/logs/pids");
    for (pid_t pid; file >> pid;)
      pids.push_back(pid);
    return pids;
  }

  std::string d_folder;
  std::string d_player;
};

TEST_F(TeamScripts, StartsElevenOnRobotTypesTheLeagueAccepts) {
  ASSERT_EQ(0, start());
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
  ASSERT_EQ(0, start());
  std::vector<pid_t> pids = kept();
  ASSERT_EQ(11u, pids.size());
  // A team that runs is not started twice.
  EXPECT_NE(0, start());
  EXPECT_EQ(pids, kept());

  // A process id that now belongs to another program stays alive.
  pid_t other = fork();
  ASSERT_LE(0, other);
  if (other == 0) {
    execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::ofstream(d_folder + "/logs/pids", std::ios::app) << other << "\n";

  ASSERT_EQ(0, run("scripts/team-stop --logs " + d_folder + "/logs >/dev/null"));
  for (pid_t pid : pids)
    EXPECT_FALSE(alive(pid)) << "player process " << pid;
  EXPECT_TRUE(alive(other));
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  // Nothing left to stop.
  EXPECT_NE(0, run("scripts/team-stop --logs " + d_folder + "/logs 2>/dev/null"));
}

} // namespace
