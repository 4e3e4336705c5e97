/*
 * Plays one end of a TCP connection from a queue of steps, so that a test can script the traffic
 * and then run its client. Public calls append items under d_mutex and wake the thread in run(),
 * which does the socket work and notifies d_changed after each round. Blocking calls wait on that
 * condition until their item is done or enough frames have arrived. One connection is served per
 * object: once it closes, the remaining steps are completed without effect, so that waiting tests
 * are released.
 */
#include "support/StandInServer.hh"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Reads errno, so it has to be called before any clean-up such as close() that may overwrite it;
// the callers store the result first and throw it afterwards.
std::runtime_error systemError(char const* what) {
  return std::runtime_error(std::string("stand-in server: ") + what + ": " + std::strerror(errno));
}

bool sameAddress(sockaddr_in const& a, sockaddr_in const& b) {
  return a.sin_family == b.sin_family && a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

// Fails for files, pipes, unconnected sockets and other address families, which lets findClientEnd
// try it on every descriptor of the process.
bool addresses(int fd, sockaddr_in& local, sockaddr_in& peer) {
  socklen_t size = sizeof local;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 || local.sin_family != AF_INET)
    return false;
  size = sizeof peer;
  return getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0 && peer.sin_family == AF_INET;
}

/// The descriptor of this process that is the other end of the connection, or -1 when the
/// client lives elsewhere.
int findClientEnd(int connection) {
  sockaddr_in local, peer;
  if (!addresses(connection, local, peer))
    return -1;
  int found = -1;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (dirent* entry = readdir(dir)) {
      char* end;
      long fd = std::strtol(entry->d_name, &end, 10);
      // Skips "." and "..", the server's own end and the descriptor opendir itself is using.
      if (*end != '\0' || end == entry->d_name || fd == connection || fd == dirfd(dir))
        continue;
      sockaddr_in clientLocal, clientPeer;
      // The two ends of a connection mirror each other: the client's local address is the server's
      // peer address and the reverse.
      if (addresses(static_cast<int>(fd), clientLocal, clientPeer) && sameAddress(clientLocal, peer) &&
          sameAddress(clientPeer, local)) {
        found = static_cast<int>(fd);
        break;
      }
    }
    closedir(dir);
  }
  return found;
}

// The caller makes sure that four bytes are there. Going through unsigned char keeps bytes from
// 0x80 up from being sign-extended; 00 00 01 02 gives 258.
std::uint32_t lengthAt(std::string const& bytes, std::size_t at) {
  auto byte = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(bytes[at + i])); };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

} // namespace

StandInServer::StandInServer(int port)
    : d_listener(-1), d_port(0), d_wake{-1, -1}, d_connection(-1), d_client(-1), d_ownClientOnly(port != 0),
      d_closed(false), d_stop(false), d_queued(0), d_done(0), d_parsed(0) {
  d_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (d_listener == -1)
    throw systemError("socket");
  // A fixed port is bound again by the next test while the last connection may still linger.
  int reuse = 1;
  setsockopt(d_listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  socklen_t size = sizeof address;
  if (bind(d_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(d_listener, 1) != 0 ||
      getsockname(d_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    auto error = systemError("listen");
    ::close(d_listener);
    throw error;
  }
  // Read back from the socket, because with port 0 the number is known only after bind.
  d_port = ntohs(address.sin_port);
  // Non-blocking at both ends: wake() must not stall on a full pipe, and the draining loop in
  // run() ends when the pipe is empty.
  if (pipe2(d_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    auto error = systemError("pipe");
    ::close(d_listener);
    throw error;
  }
  // Started last, since run() uses the listener and the pipe at once.
  d_thread = std::thread(&StandInServer::run, this);
}

// The thread is joined before any descriptor is closed, so run() cannot poll a closed one. Steps
// still queued are dropped.
StandInServer::~StandInServer() {
  {
    std::lock_guard<std::mutex> lock(d_mutex);
    d_stop = true;
  }
  wake();
  d_thread.join();
  if (d_connection != -1)
    ::close(d_connection);
  if (d_listener != -1)
    ::close(d_listener);
  ::close(d_wake[0]);
  ::close(d_wake[1]);
}

int StandInServer::refusingPort() {
  int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe == -1)
    throw systemError("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Bound but not listening: the system picks a free port and nobody accepts on it.
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    auto error = systemError("bind");
    ::close(probe);
    throw error;
  }
  ::close(probe);
  return ntohs(address.sin_port);
}

std::string StandInServer::frame(std::string const& payload) {
  auto length = static_cast<std::uint32_t>(payload.size());
  std::string bytes;
  // Most significant byte first, with shifts 24, 16, 8 and 0: a payload of 258 bytes starts with
  // 00 00 01 02.
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<char>((length >> shift) & 0xff));
  return bytes + payload;
}

void StandInServer::sendFrame(std::string const& payload) {
  sendRaw(frame(payload));
}

void StandInServer::sendFrames(std::vector<std::string> const& payloads) {
  std::string bytes;
  for (auto const& payload : payloads)
    bytes += frame(payload);
  sendRaw(bytes);
}

void StandInServer::sendRaw(std::string const& bytes) {
  enqueue(Step::WRITE, bytes);
}

// Ten bytes with cuts 3 and 7 become pieces of 3, 4 and 3 bytes, with a WAIT_CONSUMED after each
// of the first two. A cut out of order throws, and the pieces before it stay queued.
void StandInServer::sendSplit(std::string const& bytes, std::vector<std::size_t> const& cuts) {
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    if (cut < from || cut > bytes.size())
      throw std::invalid_argument("stand-in server: cuts must ascend within the bytes");
    enqueue(Step::WRITE, bytes.substr(from, cut - from));
    enqueue(Step::WAIT_CONSUMED);
    from = cut;
  }
  enqueue(Step::WRITE, bytes.substr(from));
}

void StandInServer::awaitFrames(std::size_t count) {
  enqueue(Step::AWAIT_FRAMES, std::string(), count);
}

void StandInServer::waitUntilDelivered() {
  waitFor(enqueue(Step::WAIT_DELIVERED), "the client has the data");
}

void StandInServer::close() {
  waitFor(enqueue(Step::CLOSE), "the connection is closed");
}

void StandInServer::hangUp() {
  enqueue(Step::CLOSE);
}

std::string StandInServer::receivedFrame(std::size_t index, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(d_mutex);
  // The frame is copied out under the lock, because the server thread may grow d_frames at any
  // time.
  if (!d_changed.wait_for(lock, timeout, [&] { return d_frames.size() > index; })) {
    ADD_FAILURE() << "stand-in server: no frame " << index << " from the client (" << d_frames.size()
                  << " received)";
    return std::string();
  }
  return d_frames[index];
}

std::size_t StandInServer::receivedFrameCount() const {
  std::lock_guard<std::mutex> lock(d_mutex);
  return d_frames.size();
}

std::string StandInServer::receivedBytes() const {
  std::lock_guard<std::mutex> lock(d_mutex);
  return d_received;
}

// Returns the item's position among all items ever queued. Items finish in order, so item 2, the
// third, is done once d_done reaches 3, which is the test in waitFor.
std::size_t StandInServer::enqueue(Step step, std::string bytes, std::size_t count) {
  std::size_t index;
  {
    std::lock_guard<std::mutex> lock(d_mutex);
    d_queue.push_back(Item{step, std::move(bytes), count, 0});
    index = d_queued++;
  }
  wake();
  return index;
}

void StandInServer::waitFor(std::size_t item, char const* what) {
  std::unique_lock<std::mutex> lock(d_mutex);
  if (!d_changed.wait_for(lock, s_timeout, [&] { return d_done > item; }))
    ADD_FAILURE() << "stand-in server: time-out waiting until " << what;
}

void StandInServer::wake() {
  char byte = 1;
  // A full pipe already holds a wake-up.
  [[maybe_unused]] auto ignored = ::write(d_wake[1], &byte, 1);
}

// Each round picks what to watch under the lock, polls without it so that tests can queue more
// meanwhile, then locks again to accept, read and advance the queue.
void StandInServer::run() {
  for (;;) {
    pollfd fds[2] = {{d_wake[0], POLLIN, 0}, {-1, 0, 0}};
    int timeout = -1;
    {
      std::lock_guard<std::mutex> lock(d_mutex);
      if (d_stop)
        return;
      if (d_connection != -1) {
        fds[1] = {d_connection, POLLIN, 0};
        // POLLOUT is asked for only while a write is at the front; an idle socket is nearly always
        // writable and would make poll return at once, round after round.
        if (!d_queue.empty()) {
          Step step = d_queue.front().step;
          if (step == Step::WRITE)
            fds[1].events |= POLLOUT;
          else if (step == Step::WAIT_CONSUMED || step == Step::WAIT_DELIVERED)
            timeout = 1; // what the client has taken can only be polled
        }
      } else if (d_listener != -1) {
        fds[1] = {d_listener, POLLIN, 0};
      }
    }
    // An interrupted poll simply goes round again.
    poll(fds, 2, timeout);
    char drain[64];
    // Emptied before the queue is looked at, so a wake-up sent later stays in the pipe and ends
    // the next poll.
    while (::read(d_wake[0], drain, sizeof drain) > 0) {
    }

    std::lock_guard<std::mutex> lock(d_mutex);
    if (d_listener != -1 && fds[1].fd == d_listener && fds[1].revents)
      acceptClient();
    if (d_connection != -1 && fds[1].fd == d_connection && fds[1].revents)
      readFromClient();
    // One event may finish several steps, so the queue is worked through until a step has to wait.
    while (advance()) {
    }
    d_changed.notify_all();
  }
}

void StandInServer::acceptClient() {
  // A failed accept leaves the listener open and the next round tries again.
  int connection = accept4(d_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (connection == -1)
    return;
  int const client = findClientEnd(connection);
  // Rejecting a foreign client keeps the listener open, so the test's own client can still
  // connect.
  if (d_ownClientOnly && client == -1) {
    ::close(connection);
    return;
  }
  // One client only.
  ::close(d_listener);
  d_listener = -1;
  d_connection = connection;
  d_client = client;
}

void StandInServer::readFromClient() {
  char buffer[65536];
  for (;;) {
    ssize_t got = recv(d_connection, buffer, sizeof buffer, 0);
    if (got > 0) {
      d_received.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
      break;
    // The client has gone (or the connection broke): nothing more can be exchanged.
    closeConnection();
    break;
  }
  // An incomplete frame stays in d_received until later reads complete it; d_parsed marks where
  // the next one starts. A payload of 3 bytes moves it on by 7. This also runs after a hang-up, so
  // the last complete frames are still recorded.
  while (d_received.size() - d_parsed >= 4) {
    std::size_t length = lengthAt(d_received, d_parsed);
    if (d_received.size() - d_parsed - 4 < length)
      break;
    d_frames.push_back(d_received.substr(d_parsed + 4, length));
    d_parsed += 4 + length;
  }
}

// Called with d_mutex held. True means that the front item is finished and removed, false that the
// queue is empty or its front has to wait for the client.
bool StandInServer::advance() {
  if (d_queue.empty())
    return false;
  Item& item = d_queue.front();
  if (!d_closed) {
    // Steps queued before a client connects are kept for it.
    if (d_connection == -1)
      return false;
    switch (item.step) {
    case Step::WRITE:
      while (item.written < item.bytes.size()) {
        // MSG_NOSIGNAL turns a write to a vanished client into an error instead of a SIGPIPE that
        // would end the test process. A partial send is resumed from item.written.
        ssize_t sent = ::send(d_connection, item.bytes.data() + item.written,
                              item.bytes.size() - item.written, MSG_NOSIGNAL);
        if (sent > 0) {
          item.written += static_cast<std::size_t>(sent);
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
          return false;
        } else {
          closeConnection();
          break;
        }
      }
      break;
    case Step::WAIT_CONSUMED:
      // Delivery is checked first: the client's receive queue is also empty while the data is
      // still on its way.
      if (!delivered() || !consumed())
        return false;
      break;
    case Step::WAIT_DELIVERED:
      if (!delivered())
        return false;
      break;
    case Step::AWAIT_FRAMES:
      if (d_frames.size() < item.frames)
        return false;
      break;
    case Step::CLOSE:
      closeConnection();
      break;
    }
  }
  // Once the connection is closed, whatever is left is done without effect.
  d_queue.pop_front();
  // Counted even for steps skipped after a close, otherwise waitFor would run into its time-out.
  ++d_done;
  return true;
}

// SIOCOUTQ reports the bytes the peer's TCP has not acknowledged; zero means they have reached its
// side, not that the client has read them.
bool StandInServer::delivered() const {
  int unacknowledged = 0;
  return ioctl(d_connection, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
}

// Without a client descriptor in this process, or when it can no longer be queried, the answer is
// true, so that a script does not stall on something it cannot observe.
bool StandInServer::consumed() const {
  int unread = 0;
  return d_client == -1 || ioctl(d_client, FIONREAD, &unread) != 0 || unread == 0;
}

// May be called again harmlessly. d_closed is never reset, which separates "closed" from "not
// connected yet" in advance().
void StandInServer::closeConnection() {
  if (d_connection != -1)
    ::close(d_connection);
  d_connection = -1;
  d_client = -1;
  d_closed = true;
}

} // namespace testsupport
