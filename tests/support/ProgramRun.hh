#ifndef TESTS_SUPPORT_PROGRAMRUN_HH
#define TESTS_SUPPORT_PROGRAMRUN_HH

#include "trials/Process.hh"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

/// One run of the player program's entry in this process (vorn::runProgram) with the given
/// arguments after the program name, its standard output and error captured.
struct ProgramRun {
  explicit ProgramRun(std::vector<std::string> args);

  int status;
  std::string out;
  std::string err;
};

/// Puts the process back as it was before a player ran: every process-wide object a run installs is
/// removed, the tables of player classes, behaviour trees and formations emptied, the stop flag
/// cleared and the monitor port back at 3200.
void resetProcess();

/// What a program run as a process of its own left.
struct ProcessResult {
  /// Its exit status; -1 when it did not exit normally.
  int status;
  std::string out;
  std::string err;
};

/// Runs program with the arguments and waits for it to end; one that runs past timeoutSeconds is
/// killed and fails the test. Like every process a test starts, it dies with the test.
ProcessResult runProcess(std::string const& program, std::vector<std::string> const& args,
                         double timeoutSeconds = 60);

/// A program running beside the test, its output kept in files; stopped (SIGINT, then SIGKILL after
/// 10 s, with whatever it started itself) when the object ends, unless it has ended before, and
/// with the test when the test dies.
class BackgroundProcess {
public:
  BackgroundProcess(std::string const& program, std::vector<std::string> const& args);
  ~BackgroundProcess();

  BackgroundProcess(BackgroundProcess const&) = delete;
  BackgroundProcess& operator=(BackgroundProcess const&) = delete;

  /// Whether it still runs.
  bool running();
  /// Stops it and gives what it left.
  ProcessResult stop();

private:
  std::string d_outPath;
  std::string d_errPath;
  std::unique_ptr<trials::Process> d_process;
};

} // namespace testsupport

#endif
