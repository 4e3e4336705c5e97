#ifndef TRIALS_PROCFS_HH
#define TRIALS_PROCFS_HH

#include <string>
#include <sys/types.h>
#include <vector>

namespace trials {

/// The fields of /proc/PID/stat after the command name (which may hold spaces and brackets): the
/// first is the 3rd field, the state ("Z" once it has ended and waits to be collected); empty once
/// it has gone.
std::vector<std::string> statFields(pid_t pid);

/// What the system's process table (/proc) tells of a running process; all zero (or not found)
/// once it has ended.
struct Usage {
  /// CPU time in user and system mode, every thread's, in seconds.
  double cpuSeconds = 0;
  /// Of it in system mode (the kernel's work for it), in seconds.
  double systemSeconds = 0;
  /// Times it gave up the processor to wait (a blocking read each), main thread's.
  double waits = 0;
  /// Resident memory now, in MiB.
  double residentMiB = 0;
};
Usage usageOf(pid_t pid);

/// A process's TCP connection to 127.0.0.1:port.
struct Connection {
  bool found = false;
  /// Its descriptor in that process.
  int fd = -1;
  /// Bytes the peer sent that the process has not read yet.
  unsigned long unread = 0;
};
Connection connectionOf(pid_t pid, int port);

/// What a process's main thread is doing, as far as a hang is concerned.
enum class Activity {
  /// Blocked reading or writing the given descriptor, or waiting in poll/select: waiting for a peer.
  WaitingForPeer,
  /// Blocked in some other call (sleeping, waiting for a lock), or stopped by a signal.
  BlockedElsewhere,
  /// Running (computing).
  Running,
  /// This machine does not say.
  Unknown
};
Activity activityOf(pid_t pid, int fd);

/// Whether any process of the process group still runs (ended ones that nobody has collected yet
/// left out: an orphan's end may never be collected where the system's first process does not).
bool groupRuns(pid_t group);

/// Whether something listens on the TCP port of this machine (any address), by the kernel's table.
bool listening(int port);

} // namespace trials

#endif
