/*
 * Keeps a non-blocking TCP connection to the local simulation server, cuts the incoming bytes into
 * length-prefixed frames and builds the text of the monitor commands. next() alternates between
 * takeFrame(), which consumes a buffered frame, and a poll and read that add more bytes. The
 * unread bytes lie between d_begin and d_end in d_buffer. A failure while reading is stored as the
 * reason for closing and reported as Closed, whereas send() and the constructor throw.
 */
#include "trials/Monitor.hh"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace trials {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting without end. The upper cap
// keeps the value within an int.
int millisecondsLeft(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1000000));
}

} // namespace

Monitor::Monitor(int port, double connectSeconds) : d_buffer(1 << 16) {
  // Checked before the cast to 16 bits, which would turn 65537 into port 1.
  if (port < 1 || port > 65535)
    throw std::runtime_error("no monitor port " + std::to_string(port));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  auto const end = Clock::now() +
                   std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(connectSeconds));
  // Each attempt uses a fresh socket, as one whose connect failed cannot portably be used again.
  for (;;) {
    d_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (d_fd == -1)
      throw std::runtime_error(std::string("no socket for the monitor: ") + std::strerror(errno));
    if (connect(d_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
      break;
    // Saved at once, since closing the socket may overwrite errno.
    int error = errno;
    ::close(d_fd);
    d_fd = -1;
    // A refusal usually means the server is not listening yet, so only that is retried. Any other
    // error ends the attempt immediately.
    if (error != ECONNREFUSED || Clock::now() > end)
      throw std::runtime_error("cannot connect to the monitor port " + std::to_string(port) + ": " +
                               std::strerror(error));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Set only after connecting, so that connect itself could block. From here on waiting is done in
  // poll, where it has a time limit.
  fcntl(d_fd, F_SETFL, fcntl(d_fd, F_GETFL) | O_NONBLOCK);
}

Monitor::~Monitor() {
  close();
}

// May be called repeatedly: the descriptor is closed once and the first reason is kept.
void Monitor::close() {
  if (d_fd != -1)
    ::close(d_fd);
  d_fd = -1;
  if (d_closed.empty())
    d_closed = "closed by the trial";
}

void Monitor::closeBecause(std::string const& why) {
  // The reason must be stored before close(), which would otherwise fill in its own.
  if (d_closed.empty())
    d_closed = why;
  close();
}

// Buffered frames come before the check for a closed connection, so whole messages that arrived
// before the end are still delivered. With 0 seconds the socket is still polled once.
Monitor::Next Monitor::next(double seconds) {
  auto const end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(std::max(0.0, seconds)));
  for (;;) {
    if (takeFrame())
      return Next::Message;
    if (d_fd == -1)
      return Next::Closed;
    pollfd wait{d_fd, POLLIN, 0};
    int ready = poll(&wait, 1, millisecondsLeft(end));
    if (ready == -1 && errno != EINTR) {
      closeBecause(std::string("the monitor connection failed: ") + std::strerror(errno));
      continue;
    }
    // Covers both a timeout and an interrupting signal; after a signal the wait goes on with the
    // time that is left.
    if (ready <= 0) {
      if (Clock::now() >= end)
        return Next::Quiet;
      continue;
    }
    // Room for a whole read after what is kept.
    if (d_begin > 0) {
      // The two ranges can overlap, which memmove allows and memcpy does not.
      std::memmove(d_buffer.data(), d_buffer.data() + d_begin, d_end - d_begin);
      d_end -= d_begin;
      d_begin = 0;
    }
    // One doubling is enough: the buffer never has less than 64 KiB, so doubling adds at least
    // that much free space.
    if (d_buffer.size() - d_end < (1 << 16))
      d_buffer.resize(d_buffer.size() * 2);
    ssize_t got = recv(d_fd, d_buffer.data() + d_end, d_buffer.size() - d_end, 0);
    if (got > 0)
      d_end += static_cast<std::size_t>(got);
    else if (got == 0)
      closeBecause("the server closed the monitor connection");
    else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
      closeBecause(std::string("the monitor connection failed: ") + std::strerror(errno));
  }
}

bool Monitor::takeFrame() {
  if (d_end - d_begin < 4)
    return false;
  // Read as unsigned, because a plain char of 0x80 or more may be negative and would spoil the
  // shifts. The bytes 0, 0, 1, 2 give 258.
  unsigned char const* head = reinterpret_cast<unsigned char const*>(d_buffer.data() + d_begin);
  std::size_t const length = (std::size_t(head[0]) << 24) | (std::size_t(head[1]) << 16) |
                             (std::size_t(head[2]) << 8) | std::size_t(head[3]);
  // Tested before the length is used to size the buffer. Emptying the buffer makes the following
  // takeFrame() find nothing, so next() goes on to return Closed.
  if (length > s_maxFrame) {
    closeBecause("the monitor stream sent a frame of " + std::to_string(length) + " bytes");
    d_begin = d_end = 0;
    return false;
  }
  if (d_end - d_begin < 4 + length) {
    // Room for the whole frame, so the next reads complete it.
    if (d_buffer.size() < 4 + length + (1 << 16))
      d_buffer.resize(4 + length + (1 << 16));
    return false;
  }
  if (!d_graph.read(std::string_view(d_buffer.data() + d_begin + 4, length), d_scene))
    ++d_unreadable;
  // Every message stands for one monitor step of simulation, read or not.
  ++d_scene.count;
  d_begin += 4 + length;
  if (d_begin == d_end)
    d_begin = d_end = 0;
  return true;
}

// Blocks until the whole frame is handed to the socket; the 10 s cover all of it, not each part.
void Monitor::send(std::string const& text) {
  if (d_fd == -1)
    throw std::runtime_error("the monitor connection is closed: " + d_closed);
  std::string frame(4, '\0');
  std::uint32_t const length = htonl(static_cast<std::uint32_t>(text.size()));
  std::memcpy(frame.data(), &length, 4);
  frame += text;
  auto const end = Clock::now() + std::chrono::seconds(10);
  std::size_t sent = 0;
  while (sent < frame.size()) {
    // The socket may take only part of the frame, hence the offset. MSG_NOSIGNAL makes a broken
    // connection come back as an error instead of a SIGPIPE that would end the process.
    ssize_t put = ::send(d_fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (put > 0) {
      sent += static_cast<std::size_t>(put);
      continue;
    }
    if (put == -1 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
      throw std::runtime_error(std::string("cannot send to the monitor port: ") + std::strerror(errno));
    pollfd wait{d_fd, POLLOUT, 0};
    if (millisecondsLeft(end) == 0 || poll(&wait, 1, millisecondsLeft(end)) == 0)
      throw std::runtime_error("the server does not take monitor commands");
  }
}

namespace command {

namespace {

std::string number(double value) {
  if (!std::isfinite(value))
    throw std::invalid_argument("a monitor command with a number that is not finite");
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
  if (error != std::errc())
    throw std::invalid_argument("a monitor command with a number out of range");
  return std::string(text, end);
}

} // namespace

std::string moveRobot(Side side, int unum, double x, double y, double z, double heading) {
  // The server turns the body, whose chest faces +y, by the angle given: -90 degrees faces +x.
  double const rotation = heading * 180.0 / M_PI - 90.0;
  return "(agent (unum " + std::to_string(unum) + ") (team " + sideName(side) + ") (move " + number(x) + " " +
         number(y) + " " + number(z) + " " + number(rotation) + "))";
}

std::string placeBall(Vec3 const& pos, Vec3 const& velocity) {
  return "(ball (pos " + number(pos.x) + " " + number(pos.y) + " " + number(pos.z) + ") (vel " +
         number(velocity.x) + " " + number(velocity.y) + " " + number(velocity.z) + "))";
}

std::string playMode(std::string const& name) {
  if (playModeNumber(name) < 0)
    throw std::invalid_argument("no play mode " + name);
  return "(playMode " + name + ")";
}

std::string kickOff(Side side) {
  return std::string("(kickOff ") + (side == Side::Right ? "Right" : "Left") + ")";
}

std::string gameTime(double seconds) {
  return "(time " + number(seconds) + ")";
}

} // namespace command

} // namespace trials
