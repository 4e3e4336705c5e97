// A trial's child programs: stopping one ends what it started itself too, even what ignores the
// first signal; a wait for one ends at its time-out; one dies with the process that started it.
#include "trials/Process.hh"
#include "trials/ProcFs.hh"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace trials;

namespace {

Launch shell(std::string const& script) {
  Launch launch;
  launch.program = "/bin/sh";
  launch.arguments = {"-c", script};
  return launch;
}

/// Whether the process runs (one that ended but was not collected does not).
bool runs(pid_t pid) {
  std::vector<std::string> const fields = statFields(pid);
  return !fields.empty() && fields[0] != "Z";
}

/// Waits up to ten seconds for the process to end; whether it has.
bool ends(pid_t pid) {
  for (int i = 0; i < 200 && runs(pid); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return !runs(pid);
}

/// The number a program wrote to the file, once it has (ten seconds at most); 0 when it has not.
pid_t waitForNumber(std::string const& path) {
  for (int i = 0; i < 200; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
    std::ifstream in(path);
    pid_t pid = 0;
    if (in >> pid)
      return pid;
  }
  return 0;
}

TEST(Process, StoppingItEndsWhatItStartedItself) {
  std::string const childFile = testing::TempDir() + "child-" + std::to_string(getpid());
  struct Case {
    char const* what;
    std::string script;
    int signal;
  };
  // A shell ends on the signal; its child in the background ignores SIGINT (as a shell without job
  // control makes it), or both ignore SIGTERM: only the SIGKILL after the grace time ends them.
  std::vector<Case> const cases = {
      {"its child, in the background", "sleep 100 & echo $! >" + childFile + "; wait", SIGINT},
      {"its child, ignoring the signal", "trap '' TERM; sleep 100 & echo $! >" + childFile + "; wait",
       SIGTERM}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(childFile.c_str());
    Process process(shell(c.script));
    pid_t const group = process.pid();
    pid_t const child = waitForNumber(childFile);
    ASSERT_NE(0, child);
    EXPECT_TRUE(process.stop(c.signal, 0.2));
    EXPECT_FALSE(process.running());
    EXPECT_FALSE(runs(child));
    EXPECT_FALSE(groupRuns(group));
    // Asked to end: not a failure.
    EXPECT_FALSE(process.failed()) << process.fate();
  }
  std::remove(childFile.c_str());
}

TEST(Process, AWaitEndsWithTheProgramOrAtItsTimeOut) {
  Process quick(shell("exit 3"));
  EXPECT_TRUE(quick.wait(60));
  EXPECT_EQ(3, quick.status());
  EXPECT_EQ("exited with status 3", quick.fate());
  EXPECT_TRUE(quick.failed());

  Process slow(shell("sleep 100"));
  EXPECT_FALSE(slow.wait(0.2));
  EXPECT_TRUE(slow.running());
  EXPECT_EQ(-1, slow.status());
}

TEST(Process, DiesWithTheProcessThatStartedIt) {
  int pipeFds[2];
  ASSERT_EQ(0, pipe(pipeFds));
  pid_t starter = fork();
  ASSERT_LE(0, starter);
  if (starter == 0) {
    // A test process that is killed while its child program runs.
    close(pipeFds[0]);
    Process program(shell("sleep 100"));
    pid_t const pid = program.pid();
    if (write(pipeFds[1], &pid, sizeof pid) != sizeof pid)
      _exit(1);
    pause();
    _exit(0);
  }
  close(pipeFds[1]);
  pid_t program = 0;
  ssize_t const got = read(pipeFds[0], &program, sizeof program);
  close(pipeFds[0]);
  kill(starter, SIGKILL);
  waitpid(starter, nullptr, 0);
  ASSERT_EQ(static_cast<ssize_t>(sizeof program), got);
  EXPECT_TRUE(ends(program));
}

} // namespace
