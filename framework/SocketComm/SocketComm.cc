#include "SocketComm/SocketComm.hh"

#include "Parser/Parser.hh"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>

namespace nalt {

namespace {

wexo::TimeVal systemTime() {
  return wexo::TimeVal().getTimeOfDay();
}

} // namespace

SocketComm::SocketComm()
    : d_buffer(s_bufferSize), d_keptAt(0), d_kept(0), d_parseInput(true), d_timeSource(systemTime),
      d_lastData(d_timeSource()), d_timedHandle(-1), d_readWaitBounded(false) {
  Parser::initialize();
}

SocketComm::~SocketComm() = default;

void SocketComm::send() {
  if (d_outputQueue.empty())
    return;
  // The frame's storage is kept from cycle to cycle, and so is the queue's: cleared, not popped,
  // a queue keeps its first block.
  d_frame.assign(4, '\0');
  for (rf<Predicate> const& message : d_outputQueue)
    message->appendTo(d_frame);
  d_outputQueue.clear();
  if (d_frame.size() > 4)
    sendFrame();
}

void SocketComm::sendMessage(std::string const& text) {
  d_frame.assign(4, '\0');
  d_frame += text;
  sendFrame();
}

void SocketComm::sendFrame() {
  auto length = static_cast<std::uint32_t>(d_frame.size() - 4);
  for (int i = 0; i < 4; ++i)
    d_frame[i] = static_cast<char>((length >> (24 - 8 * i)) & 0xff);

  // A frame must go out whole: the server would read whatever follows a cut as the rest of it.
  std::size_t sent = 0;
  while (sent < d_frame.size()) {
    unsigned written = d_socket.write(d_frame.data() + sent, static_cast<unsigned>(d_frame.size() - sent));
    if (written != static_cast<unsigned>(-1)) {
      sent += written;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // A non-blocking descriptor: wait until there is room, as a blocking write would.
      pollfd room{d_socket.getHandle(), POLLOUT, 0};
      ::poll(&room, 1, -1);
    } else if (errno == EPIPE || errno == ECONNRESET) {
      // The server has gone: no later write will get through either.
      throw ConnectionDied();
    } else if (errno != EINTR) {
      throw std::runtime_error(std::strerror(errno));
    }
  }
}

rf<Predicate> SocketComm::nextMessage() {
  if (d_inputQueue.empty())
    return rf<Predicate>();
  rf<Predicate> message = d_inputQueue.front();
  d_inputQueue.pop_front();
  return message;
}

void SocketComm::parseInput(bool parse) {
  d_parseInput = parse;
  if (!parse && d_socket.getHandle() != -1)
    d_socket.shutdown(SHUT_RD);
}

void SocketComm::initConnection() {
  d_timedHandle = -1;
  int flags = fcntl(d_socket.getHandle(), F_GETFL);
  if (flags != -1)
    fcntl(d_socket.getHandle(), F_SETFL, flags);
}

void SocketComm::setTimeSource(TimeSource source) {
  d_timeSource = std::move(source);
  d_lastData = d_timeSource();
}

} // namespace nalt
