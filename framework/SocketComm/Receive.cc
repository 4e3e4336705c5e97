#include "NaltException/NaltException.hh"
#include "SocketComm/SocketComm.hh"
#include "Types/Types.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>

namespace nalt {

namespace {

std::uint32_t lengthAt(unsigned char const* field) {
  return std::uint32_t(field[0]) << 24 | std::uint32_t(field[1]) << 16 | std::uint32_t(field[2]) << 8 |
         std::uint32_t(field[3]);
}

} // namespace

void SocketComm::receive() {
  if (!d_parseInput) {
    // Drain only: nothing read here is looked at.
    d_kept = 0;
    if (d_socket.getHandle() == -1)
      throw ConnectionDied();
    unsigned got;
    do
      got = d_socket.read(reinterpret_cast<char*>(d_buffer.data()), static_cast<unsigned>(s_bufferSize));
    while (got == static_cast<unsigned>(-1) && errno == EINTR);
    return;
  }
  for (;;) {
    std::size_t length;
    std::size_t start = searchFrame(length);
    try {
      feedFrame(start, length);
      return;
    } catch (ConnectionDied const&) {
      d_kept = 0;
      throw;
    } catch (std::runtime_error const&) {
      // The frame broke off: give it up and look for a new one in fresh data.
      d_kept = 0;
    }
  }
}

std::size_t SocketComm::searchFrame(std::size_t& length) {
  unsigned char* buffer = d_buffer.data();
  length = d_kept;
  if (d_kept > 0 && d_keptAt > 0)
    std::memmove(buffer, buffer + d_keptAt, d_kept);
  d_kept = 0;

  for (;;) {
    if (length > 0) {
      std::size_t start = scanForFrame(length);
      if (length - start >= 4) {
        if (lengthAt(buffer + start) <= s_maxPayload)
          return start;
        // Too long to be a server message (or no frame at all): drop everything read.
        length = 0;
        continue;
      }
      if (length == s_bufferSize) {
        // The length field is cut off at the end of a full buffer: move it to the front to make room.
        std::memmove(buffer, buffer + start, length - start);
        length -= start;
      }
    }
    if (d_socket.getHandle() == -1)
      throw ConnectionDied();
    assert(length < s_bufferSize);
    length += readSome(length, s_bufferSize - length);
  }
}

std::size_t SocketComm::scanForFrame(std::size_t length) const {
  unsigned char const* buffer = d_buffer.data();
  // Until the side is known the oldest frame is taken: the server tells the side only once, and
  // that message must not be skipped. Afterwards the newest frame wins.
  bool newest = SWorldModel::getInstance().getSide() != Types::UNKNOWN_SIDE;
  // Payload lengths below 2^24 begin with a zero byte; without one, the data is no frame.
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < length;) {
    if (buffer[pos] != 0) {
      ++pos;
      continue;
    }
    start = pos;
    if (!newest || length - pos < 4)
      break;
    std::size_t rest = length - pos - 4;
    std::uint32_t payload = lengthAt(buffer + pos);
    if (payload >= rest)
      break;
    pos += 4 + payload;
  }
  return start;
}

void SocketComm::feedFrame(std::size_t start, std::size_t length) {
  unsigned char const* buffer = d_buffer.data();
  std::size_t remaining = lengthAt(buffer + start);
  std::size_t at = start + 4;
  std::size_t chunk = std::min(length - at, remaining);
  // Whatever follows the frame in the data read belongs to later frames.
  d_keptAt = at + chunk;
  d_kept = length - d_keptAt;

  d_parser.reset();
  for (;;) {
    bool finished;
    try {
      finished = feedChunk(buffer + at, chunk);
    } catch (NaltException* e) {
      std::unique_ptr<NaltException> error(e);
      // Drop the rest of the bad frame so that the next receive starts at a frame boundary;
      // if that fails too, the next search finds its way back by itself.
      try {
        skip(remaining - chunk);
      } catch (std::runtime_error const&) {
      }
      throw error.release();
    }
    remaining -= chunk;
    if (finished) {
      // The parser ended the message before the frame did; it must not be fed again.
      skip(remaining);
      return;
    }
    if (remaining == 0) {
      d_parser.parse('\n');
      return;
    }
    chunk = readChunk(std::min(remaining, s_bufferSize));
    at = 0;
  }
}

bool SocketComm::feedChunk(unsigned char const* chunk, std::size_t length) {
  // A zero byte has no place in a server message: the parser takes the bytes before it.
  auto const* zero = static_cast<unsigned char const*>(std::memchr(chunk, 0, length));
  std::size_t end = zero ? static_cast<std::size_t>(zero - chunk) : length;
  std::size_t used = 0;
  try {
    if (d_parser.parse(chunk, end, used))
      return true;
    if (zero) {
      std::cerr << "There is a zero here on column " << used << " (len = " << length << ")" << std::endl;
      throw new NaltException("Found a zero in the parser buffer (this usually means that something went "
                              "wrong with the agent<->server communication).");
    }
  } catch (NaltException* e) {
    std::unique_ptr<NaltException> cause(e);
    std::ostringstream text;
    text << "parser error, " << cause->what() << " at character #" << used << " with context: (len=" << length
         << ") ";
    text.write(reinterpret_cast<char const*>(chunk), static_cast<std::streamsize>(length));
    text << "\n";
    throw new NaltException(text.str());
  }
  return false;
}

std::size_t SocketComm::readChunk(std::size_t max) {
  return readSome(0, max);
}

void SocketComm::skip(std::size_t count) {
  while (count > 0)
    count -= readChunk(std::min(count, s_bufferSize));
}

// Reads what is there (at least one byte), waiting for data when there is none yet. A blocking read
// alone would wait for ever on a server that stays connected and says nothing, so the read's own
// wait is bounded (s_readWaitMs); once it runs out, polls measure the wait against the silence limit.
// Data that arrives in time then costs one system call, the read that waits for it.
std::size_t SocketComm::readSome(std::size_t offset, std::size_t max) {
  if (d_timedHandle != d_socket.getHandle())
    boundReadWait();
  bool mayBlock = d_readWaitBounded;
  for (;;) {
    if (!mayBlock)
      waitForData();
    unsigned got =
        d_socket.read(reinterpret_cast<char*>(d_buffer.data() + offset), static_cast<unsigned>(max));
    if (got == 0)
      throw ConnectionDied();
    if (got != static_cast<unsigned>(-1)) {
      noteData();
      return got;
    }
    if (errno == ECONNRESET)
      throw ConnectionDied();
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
      throw std::runtime_error(std::strerror(errno));
    mayBlock = false;
  }
}

void SocketComm::waitForData() {
  int wait = 0;
  for (;;) {
    pollfd ready{d_socket.getHandle(), POLLIN, 0};
    int events = ::poll(&ready, 1, wait);
    if (events < 0 && errno != EINTR)
      throw std::runtime_error(std::strerror(errno));
    if (events > 0)
      return;
    wait = checkSilence();
  }
}

void SocketComm::boundReadWait() {
  d_timedHandle = d_socket.getHandle();
  timeval wait{};
  wait.tv_usec = s_readWaitMs * 1000;
  // Without the bound every read waits in a poll first, as it must.
  d_readWaitBounded = ::setsockopt(d_timedHandle, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) == 0;
}

void SocketComm::noteData() {
  d_lastData = d_timeSource();
}

int SocketComm::checkSilence() {
  d_checkTime = d_timeSource();
  double seconds =
      double(d_checkTime.tv_sec - d_lastData.tv_sec) + (d_checkTime.tv_usec - d_lastData.tv_usec) / 1e6;
  if (static_cast<float>(seconds) > s_silenceLimit)
    throw std::runtime_error("Server seems to have given up");
  // Wake just after the limit; a clock that stepped back waits no longer than the limit.
  double left = std::min(double(s_silenceLimit), double(s_silenceLimit) - seconds);
  return static_cast<int>(std::ceil(left * 1000)) + 1;
}

} // namespace nalt
