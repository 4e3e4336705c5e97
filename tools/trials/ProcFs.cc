/*
 * Reads the state of processes and TCP sockets out of Linux's /proc text files. Each function
 * takes a fresh snapshot and keeps nothing between calls, so two answers about one process may
 * come from different moments. statFields is the common base: the CPU figures, the stopped state
 * and the search through a process group are all taken from its list. A process may end at any
 * point, and a file that cannot be opened then shows up as empty text or too few fields.
 * connectionOf yields the descriptor that activityOf needs to tell a wait on the peer from other
 * blocking.
 */
#include "trials/ProcFs.hh"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace trials {

namespace {

std::string procPath(pid_t pid, char const* what) {
  return "/proc/" + std::to_string(pid) + "/" + what;
}

} // namespace

std::vector<std::string> statFields(pid_t pid) {
  std::ifstream stat(procPath(pid, "stat"));
  std::string text;
  std::getline(stat, text);
  std::vector<std::string> fields;
  // The search runs from the right because the command name may itself hold a ')'. For "12 (a) b)
  // S 1 12" the text after the last bracket is " S 1 12", so field 0 is the state.
  std::size_t const close = text.rfind(')');
  if (close == std::string::npos)
    return fields;
  std::istringstream in(text.substr(close + 1));
  for (std::string field; in >> field;)
    fields.push_back(field);
  return fields;
}

Usage usageOf(pid_t pid) {
  Usage usage;
  // utime and stime are the 14th and 15th fields.
  std::vector<std::string> const fields = statFields(pid);
  // The list starts at the 3rd field of the line, so field k stands at index k - 3: the 14th at
  // 11, the 15th at 12. Thirteen entries are the least that hold both.
  if (fields.size() < 13)
    return usage;
  unsigned long long const utime = std::strtoull(fields[11].c_str(), nullptr, 10);
  unsigned long long const stime = std::strtoull(fields[12].c_str(), nullptr, 10);
  std::string text;
  long const ticks = sysconf(_SC_CLK_TCK);
  // The kernel counts these times in clock ticks: at 100 ticks a second, 250 ticks are 2.5 s. The
  // fallback also keeps a failed sysconf (-1) out of the division.
  double const perSecond = static_cast<double>(ticks > 0 ? ticks : 100);
  usage.cpuSeconds = static_cast<double>(utime + stime) / perSecond;
  usage.systemSeconds = static_cast<double>(stime) / perSecond;
  std::ifstream status(procPath(pid, "status"));
  // The offsets 6 and 24 are the lengths of the two labels, and strtod skips the blanks after
  // them. VmRSS is given in kB, so 204800 becomes 200 MiB.
  while (std::getline(status, text))
    if (text.rfind("VmRSS:", 0) == 0)
      usage.residentMiB = std::strtod(text.c_str() + 6, nullptr) / 1024.0;
    else if (text.rfind("voluntary_ctxt_switches:", 0) == 0)
      usage.waits = std::strtod(text.c_str() + 24, nullptr);
  return usage;
}

Connection connectionOf(pid_t pid, int port) {
  Connection connection;
  // The process's sockets by inode.
  std::map<unsigned long, int> sockets;
  std::string const folder = procPath(pid, "fd");
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      char target[PATH_MAX];
      std::string const path = folder + "/" + entry->d_name;
      // readlink does not end its result with a null character, so one byte of the buffer is kept
      // back for it. It fails on "." and "..", which are not links, and they are skipped.
      ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
      if (length <= 0)
        continue;
      target[length] = '\0';
      unsigned long inode = 0;
      // A socket's link reads like "socket:[48213]". That inode number is what joins a descriptor
      // here to a row of the kernel's TCP table below.
      if (std::sscanf(target, "socket:[%lu]", &inode) == 1)
        sockets[inode] = std::atoi(entry->d_name);
    }
    closedir(dir);
  }
  if (sockets.empty())
    return connection;
  char remote[32];
  std::snprintf(remote, sizeof remote, "0100007F:%04X", port);
  std::ifstream table("/proc/net/tcp");
  std::string line;
  // The first line holds the column titles.
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, peer, state, queues, timer, retransmits, uid, timeout;
    unsigned long inode = 0;
    fields >> slot >> local >> peer >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
    auto socket = sockets.find(inode);
    // The peer's address alone is not enough, since other processes may be connected to the same
    // port; the inode ties the row to this process.
    if (!fields || peer != remote || socket == sockets.end())
      continue;
    connection.found = true;
    connection.fd = socket->second;
    std::size_t colon = queues.find(':');
    // The column is the send queue, a colon and the receive queue, in hexadecimal:
    // "00000000:0000001A" means 26 bytes unread.
    if (colon != std::string::npos)
      connection.unread = std::strtoul(queues.c_str() + colon + 1, nullptr, 16);
    break;
  }
  return connection;
}

Activity activityOf(pid_t pid, int fd) {
  std::vector<std::string> const stat = statFields(pid);
  // T is stopped by a signal, t is stopped by a tracer. This comes before the system call test, as
  // a stopped process would otherwise be judged by the call it was stopped in.
  if (!stat.empty() && (stat[0] == "T" || stat[0] == "t"))
    return Activity::BlockedElsewhere;
#if defined(__x86_64__)
  std::string text;
  std::ifstream call(procPath(pid, "syscall"));
  if (!std::getline(call, text) || text.empty())
    return Activity::Unknown;
  if (text.rfind("running", 0) == 0)
    return Activity::Running;
  // The line starts with the call's number and then its arguments in hexadecimal, such as "0 0x5
  // ..." for a read from descriptor 5. A number of -1 means blocked outside a system call.
  std::istringstream fields(text);
  long number = -1;
  std::string first;
  fields >> number >> first;
  if (!fields || number < 0)
    return Activity::BlockedElsewhere;
  long const descriptor = std::strtol(first.c_str(), nullptr, 16);
  // The numbers are those of x86-64 and differ on other processors, hence the #if around this
  // part.
  switch (number) {
  case 0:  // read
  case 1:  // write
  case 17: // pread64
  case 19: // readv
  case 20: // writev
  case 44: // sendto
  case 45: // recvfrom
  case 46: // sendmsg
  case 47: // recvmsg
    return descriptor == fd ? Activity::WaitingForPeer : Activity::BlockedElsewhere;
  // The first argument of these calls is not the watched socket, so it cannot be compared with fd,
  // and the wait counts as one for the peer.
  case 7:   // poll
  case 23:  // select
  case 232: // epoll_wait
  case 270: // pselect6
  case 271: // ppoll
  case 281: // epoll_pwait
  case 441: // epoll_pwait2
    return Activity::WaitingForPeer;
  default:
    return Activity::BlockedElsewhere;
  }
#else
  (void)fd;
  return Activity::Unknown;
#endif
}

bool groupRuns(pid_t group) {
  // Signal 0 sends nothing and only tests that the group exists. Zero and negative numbers must
  // not reach kill: -0 would address the caller's own group.
  if (group <= 0 || (kill(-group, 0) != 0 && errno == ESRCH))
    return false;
  DIR* dir = opendir("/proc");
  // Without the listing the state of the group is unknown, and the answer errs towards still
  // running, since kill has just found the group.
  if (!dir)
    return true;
  bool runs = false;
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    long const pid = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0')
      continue;
    // State, parent, group: the 3rd to 5th fields.
    std::vector<std::string> const fields = statFields(static_cast<pid_t>(pid));
    if (fields.size() >= 3 && std::atol(fields[2].c_str()) == group && fields[0] != "Z" && fields[0] != "X") {
      runs = true;
      break;
    }
  }
  closedir(dir);
  return runs;
}

bool listening(int port) {
  char wanted[8];
  std::snprintf(wanted, sizeof wanted, ":%04X", port);
  // State 0A is listening. Comparing only the last five characters, such as ":1F90", fits the
  // short IPv4 and the long IPv6 addresses alike and leaves the address itself open.
  for (char const* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      if (state == "0A" && local.size() > 5 && local.compare(local.size() - 5, 5, wanted) == 0)
        return true;
    }
  }
  return false;
}

} // namespace trials
