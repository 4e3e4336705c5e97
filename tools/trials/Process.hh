#ifndef TRIALS_PROCESS_HH
#define TRIALS_PROCESS_HH

#include <csignal>
#include <string>
#include <sys/types.h>
#include <vector>

namespace trials {

/// What a child program is started with.
struct Launch {
  std::string program;
  std::vector<std::string> arguments;
  /// Variables set (NAME=value) over this process's environment.
  std::vector<std::string> environment;
  /// Working folder; empty: this process's.
  std::string folder;
  /// Files that take its standard output and standard error (created or emptied; the same path
  /// for both takes both in one; empty: none).
  std::string output;
  std::string errors;
};

/// A child program started by a trial or a test. It runs in a process group of its own, which
/// also holds what it starts itself (the real program behind a launcher): a Ctrl-C at the terminal
/// reaches the trial tool only, which stops its children in order, and stopping a child ends its
/// whole group. It is killed by the system when the thread that started it ends, so nothing is
/// left behind even when the tool or the test itself is killed: start children from the main
/// thread.
class Process {
public:
  /// Starts the program; throws std::runtime_error when it cannot be started (a program that is
  /// missing or not executable included).
  explicit Process(Launch const& launch);
  /// Stops it (stop()) when anything of it still runs.
  ~Process();
  Process(Process const&) = delete;
  Process& operator=(Process const&) = delete;

  /// Its process id (and its group's); -1 once its exit has been collected.
  pid_t pid() const { return d_pid; }
  /// Whether it still runs; collects its exit once it has ended.
  bool running();
  /// Waits up to seconds for it to end; whether it has.
  bool wait(double seconds);
  /// How it ended, as a person reads it ("exited with status 1", "killed by signal 11
  /// (Segmentation fault)"); empty while it runs.
  std::string const& fate() const { return d_fate; }
  /// Its exit status when it exited; -1 while it runs or when a signal ended it.
  int status() const { return d_status; }
  /// Whether it ended by a signal that this process did not send, or with a status other than 0.
  bool failed() const { return d_failed; }
  /// Whether it ended by a signal that this process did not send.
  bool crashed() const { return d_crashed; }

  /// Sends the signal to its process group while anything of the group runs.
  void sendSignal(int signal);
  /// Sends the signal to its process group, then SIGKILL to the group when anything of it still
  /// runs after graceSeconds, and collects its exit. A process that ends this way has not failed
  /// (it was asked to end). Returns whether the whole group has ended (false only when something
  /// of it outlives a SIGKILL by 5 s).
  bool stop(int signal = SIGTERM, double graceSeconds = 2.0);

private:
  void collect(int status);
  /// Waits up to seconds for it and everything of its group to end; whether they have.
  bool waitForGroup(double seconds);

  pid_t d_pid = -1;
  /// Its process group while anything of it may run; -1 once it has all ended.
  pid_t d_group = -1;
  bool d_stopping = false;
  bool d_failed = false;
  bool d_crashed = false;
  int d_status = -1;
  std::string d_fate;
};

/// The last non-empty line of a text file (a program's one-line error), at most 300 characters;
/// empty when there is none.
std::string lastLine(std::string const& path);

/// Asks every run and every wait for a server to give up at its next step: the person asked the
/// tool to stop (Ctrl-C). Safe in a signal handler.
void requestStop();
bool stopRequested();
/// Forgets the request (a test that made one).
void clearStopRequest();

} // namespace trials

#endif
