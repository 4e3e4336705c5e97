#include "trials/ProcFs.hh"

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace trials {

namespace {

std::string procPath(pid_t pid, char const* what) {
  return "/proc/" + std::to_string(pid) + "/" + what;
}

} // namespace

Usage usageOf(pid_t pid) {
  Usage usage;
  std::ifstream stat(procPath(pid, "stat"));
  std::string text;
  std::getline(stat, text);
  // Fields after the command name (which may hold spaces and brackets): state is the 3rd field,
  // utime and stime the 14th and 15th.
  std::size_t const close = text.rfind(')');
  if (close == std::string::npos)
    return usage;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int index = 3; fields >> field && index <= 15; ++index) {
    if (index == 14)
      utime = std::strtoull(field.c_str(), nullptr, 10);
    else if (index == 15)
      stime = std::strtoull(field.c_str(), nullptr, 10);
  }
  long const ticks = sysconf(_SC_CLK_TCK);
  usage.cpuSeconds = static_cast<double>(utime + stime) / static_cast<double>(ticks > 0 ? ticks : 100);
  std::ifstream status(procPath(pid, "status"));
  while (std::getline(status, text))
    if (text.rfind("VmRSS:", 0) == 0)
      usage.residentMiB = std::strtod(text.c_str() + 6, nullptr) / 1024.0;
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
      ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
      if (length <= 0)
        continue;
      target[length] = '\0';
      unsigned long inode = 0;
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
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, peer, state, queues, timer, retransmits, uid, timeout;
    unsigned long inode = 0;
    fields >> slot >> local >> peer >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
    auto socket = sockets.find(inode);
    if (!fields || peer != remote || socket == sockets.end())
      continue;
    connection.found = true;
    connection.fd = socket->second;
    std::size_t colon = queues.find(':');
    if (colon != std::string::npos)
      connection.unread = std::strtoul(queues.c_str() + colon + 1, nullptr, 16);
    break;
  }
  return connection;
}

Activity activityOf(pid_t pid, int fd) {
  std::ifstream stat(procPath(pid, "stat"));
  std::string text;
  std::getline(stat, text);
  std::size_t const close = text.rfind(')');
  if (close != std::string::npos && close + 2 < text.size() &&
      (text[close + 2] == 'T' || text[close + 2] == 't'))
    return Activity::BlockedElsewhere;
#if defined(__x86_64__)
  std::ifstream call(procPath(pid, "syscall"));
  if (!std::getline(call, text) || text.empty())
    return Activity::Unknown;
  if (text.rfind("running", 0) == 0)
    return Activity::Running;
  std::istringstream fields(text);
  long number = -1;
  std::string first;
  fields >> number >> first;
  if (!fields || number < 0)
    return Activity::BlockedElsewhere;
  long const descriptor = std::strtol(first.c_str(), nullptr, 16);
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

} // namespace trials
