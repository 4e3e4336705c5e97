/*
 * Starts a child program in a process group of its own, follows it to its end and stops it with
 * what it has started. The constructor returns only once the exec has succeeded or throws with its
 * reason, which the child sends back through a pipe. From then on d_pid stands for the first
 * process until running() collects its exit, while d_group stays set until waitForGroup finds the
 * whole group gone. collect turns the exit into the fate and the failure flags, and d_stopping
 * decides whether that end counts as a failure. A separate flag for the whole tool carries the
 * request to stop.
 */
#include "trials/Process.hh"

#include "trials/ProcFs.hh"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace trials {

namespace {

/// NAME of a NAME=value entry, with the '='.
std::string variableName(std::string const& entry) {
  // Keeping the '=' makes the names compare whole: "PATH=" does not match "PATHS=".
  std::size_t equals = entry.find('=');
  return entry.substr(0, equals == std::string::npos ? entry.size() : equals + 1);
}

int openFor(std::string const& path, int flags) {
  // Close-on-exec keeps these descriptors out of the programs started; the child gets its standard
  // streams through dup2 instead.
  if (path.empty())
    return open("/dev/null", flags | O_CLOEXEC);
  return open(path.c_str(), flags | O_CLOEXEC, 0644);
}

} // namespace

Process::Process(Launch const& launch) {
  // Everything the child needs is made before the fork: after it, only system calls.
  std::vector<char const*> argv{launch.program.c_str()};
  for (std::string const& argument : launch.arguments)
    argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  // A variable that the launch sets is left out here and added afterwards, so its name does not
  // appear twice with two values.
  for (char** variable = environ; *variable; ++variable) {
    std::string name = variableName(*variable);
    bool replaced = false;
    for (std::string const& entry : launch.environment)
      replaced = replaced || variableName(entry) == name;
    if (!replaced)
      variables.push_back(*variable);
  }
  variables.insert(variables.end(), launch.environment.begin(), launch.environment.end());
  std::vector<char const*> envp;
  for (std::string const& variable : variables)
    envp.push_back(variable.c_str());
  envp.push_back(nullptr);

  int input = openFor("", O_RDONLY);
  int output = openFor(launch.output, O_WRONLY | O_CREAT | O_TRUNC);
  // One file for both shares one offset, so the lines stay in the order they were written.
  int errors = launch.errors == launch.output && !launch.output.empty()
                   ? fcntl(output, F_DUPFD_CLOEXEC, 0)
                   : openFor(launch.errors, O_WRONLY | O_CREAT | O_TRUNC);
  // The child writes the errno of a failed exec here; a successful exec closes it empty.
  int report[2] = {-1, -1};
  // The pipe is made only when the three files are open. The descriptors start at or become -1 on
  // failure, so the loop closes just what exists.
  if (input == -1 || output == -1 || errors == -1 || pipe2(report, O_CLOEXEC) != 0) {
    std::string why = std::strerror(errno);
    for (int fd : {input, output, errors, report[0], report[1]})
      if (fd != -1)
        close(fd);
    throw std::runtime_error("cannot start " + launch.program + ": " + why);
  }
  pid_t parent = getpid();

  d_pid = fork();
  if (d_pid == 0) {
    // The rest of the child's branch keeps to system calls and leaves by _exit: another thread may
    // have held a lock, such as the allocator's, at the moment of the fork, and exit would run the
    // parent's cleanup a second time.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before prctl took effect, and then no signal would come. A changed
    // parent id shows that case.
    if (getppid() != parent)
      _exit(127);
    int error = 0;
    if ((!launch.folder.empty() && chdir(launch.folder.c_str()) != 0) || dup2(input, 0) == -1 ||
        dup2(output, 1) == -1 || dup2(errors, 2) == -1)
      error = errno;
    else {
      // execve does not search PATH. A relative program path is resolved after the chdir, so from
      // launch.folder when one is set.
      execve(argv[0], const_cast<char* const*>(argv.data()), const_cast<char* const*>(envp.data()));
      error = errno;
    }
    if (write(report[1], &error, sizeof error) < 0)
      _exit(127);
    _exit(127);
  }
  // Saved at once, because the calls that follow may change errno before the message is made.
  int forkError = errno;
  // Here as well as in the child: a signal to the group may come before the child has run.
  if (d_pid > 0) {
    setpgid(d_pid, d_pid);
    d_group = d_pid;
  }
  // The parent's copy of report[1] has to be closed before the read below: while a writing end is
  // open, the read would wait for an end of file that cannot come.
  for (int fd : {input, output, errors, report[1]})
    close(fd);
  if (d_pid == -1) {
    close(report[0]);
    throw std::runtime_error("cannot start " + launch.program + ": " + std::strerror(forkError));
  }
  int childError = 0;
  ssize_t got;
  do
    got = read(report[0], &childError, sizeof childError);
  while (got == -1 && errno == EINTR);
  close(report[0]);
  // A whole int means that the child failed before or at the exec; an end of file gives 0 bytes.
  // The child is collected here because the destructor does not run when a constructor throws.
  if (got == static_cast<ssize_t>(sizeof childError)) {
    int status;
    waitpid(d_pid, &status, 0);
    d_pid = d_group = -1;
    throw std::runtime_error("cannot start " + launch.program + ": " + std::strerror(childError));
  }
}

Process::~Process() {
  stop();
}

bool Process::running() {
  // Without this test a d_pid of -1 would make waitpid collect any child of the tool.
  if (d_pid <= 0)
    return false;
  int status;
  pid_t got = waitpid(d_pid, &status, WNOHANG);
  if (got == 0)
    return true;
  if (got == d_pid)
    collect(status);
  else {
    // waitpid knows no such child, so how it ended cannot be told; this counts as a failure.
    d_fate = "lost";
    d_failed = true;
  }
  d_pid = -1;
  return false;
}

bool Process::wait(double seconds) {
  auto const end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The state is tested before the time, so wait(0) looks once without sleeping.
  while (running()) {
    if (std::chrono::steady_clock::now() >= end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void Process::sendSignal(int signal) {
  // A d_group of -1 must not reach kill, where -(-1) would address process 1.
  if (d_group > 0)
    kill(-d_group, signal);
}

bool Process::waitForGroup(double seconds) {
  auto const end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // The group outlives its first process while what that started still runs.
    if (!running() && !groupRuns(d_group)) {
      d_group = -1;
      return true;
    }
    if (std::chrono::steady_clock::now() >= end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool Process::stop(int signal, double graceSeconds) {
  // This look comes before d_stopping is set: a child that crashed on its own before the stop is
  // still recorded as crashed.
  if (waitForGroup(0))
    return true;
  d_stopping = true;
  sendSignal(signal);
  if (waitForGroup(graceSeconds))
    return true;
  sendSignal(SIGKILL);
  return waitForGroup(5.0);
}

// Runs once per child, as running() clears d_pid after it. With a SIGSEGV the fate is "killed by
// signal 11 (Segmentation fault)" and d_status stays -1. During a stop neither a signal nor a
// status counts as a failure, whichever it is.
void Process::collect(int status) {
  if (WIFEXITED(status)) {
    d_status = WEXITSTATUS(status);
    d_fate = "exited with status " + std::to_string(WEXITSTATUS(status));
    d_failed = WEXITSTATUS(status) != 0 && !d_stopping;
  } else if (WIFSIGNALED(status)) {
    int signal = WTERMSIG(status);
    char const* name = strsignal(signal);
    d_fate = "killed by signal " + std::to_string(signal) + (name ? std::string(" (") + name + ")" : "");
    d_failed = d_crashed = !d_stopping;
  } else {
    d_fate = "ended";
    d_failed = !d_stopping;
  }
}

std::string lastLine(std::string const& path) {
  std::ifstream in(path);
  std::string line, last;
  while (std::getline(in, line))
    if (line.find_first_not_of(" \t\r") != std::string::npos)
      last = line;
  if (last.size() > 300)
    last = last.substr(0, 300) + "...";
  return last;
}

namespace {

// One flag for the whole process, not one per Process. It is atomic because it can be set from a
// signal handler while other code reads it.
std::atomic<bool> s_stop{false};

} // namespace

void requestStop() {
  s_stop = true;
}

bool stopRequested() {
  return s_stop;
}

void clearStopRequest() {
  s_stop = false;
}

} // namespace trials
