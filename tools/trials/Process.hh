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

/// A child program started by a trial, known by its process id only. It runs in a process group
/// of its own (a Ctrl-C at the terminal reaches the trial tool, which stops its children in
/// order) and is killed by the system when the thread that started it ends, so nothing is left
/// behind even when the tool itself is killed: start children from the main thread.
class Process {
public:
  /// Starts the program; throws std::runtime_error when it cannot be started (a program that is
  /// missing or not executable included).
  explicit Process(Launch const& launch);
  /// Stops it (stop()) when it still runs.
  ~Process();
  Process(Process const&) = delete;
  Process& operator=(Process const&) = delete;

  pid_t pid() const { return d_pid; }
  /// Whether it still runs; collects its exit once it has ended.
  bool running();
  /// How it ended, as a person reads it ("exited with status 1", "killed by signal 11
  /// (Segmentation fault)"); empty while it runs.
  std::string const& fate() const { return d_fate; }
  /// Whether it ended by a signal that this process did not send, or with a status other than 0.
  bool failed() const { return d_failed; }
  /// Whether it ended by a signal that this process did not send.
  bool crashed() const { return d_crashed; }

  /// Sends the signal, then SIGKILL when it has not ended after graceSeconds, and collects the
  /// exit. A process that ends this way has not failed (it was asked to end).
  void stop(int signal = SIGTERM, double graceSeconds = 2.0);

private:
  void collect(int status);

  pid_t d_pid = -1;
  bool d_stopping = false;
  bool d_failed = false;
  bool d_crashed = false;
  std::string d_fate;
};

/// The last non-empty line of a text file (a program's one-line error), at most 300 characters;
/// empty when there is none.
std::string lastLine(std::string const& path);

} // namespace trials

#endif
