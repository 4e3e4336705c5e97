#ifndef TRIALS_PROCFS_HH
#define TRIALS_PROCFS_HH

#include <sys/types.h>

namespace trials {

/// What the system's process table (/proc) tells of a running process; all zero (or not found)
/// once it has ended.
struct Usage {
  /// CPU time in user and system mode, every thread's, in seconds.
  double cpuSeconds = 0;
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

} // namespace trials

#endif
