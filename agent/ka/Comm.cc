/*
 * Builds, sends and receives length-prefixed frames over one TCP socket. The sendMsg overloads all
 * end in the pointer version, which assembles the frame in d_writeBuffer and hands it to write.
 * Reading is a chain of callbacks: startRead fetches the prefix, handleReadPref checks the length
 * and fetches the body, and the derived class's handleReadMsg receives it and must call startRead
 * again for another frame.
 */
#include "ka/Comm.hh"

#include <boost/asio/error.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/system/system_error.hpp>

#include <cstring>
#include <iostream>
#include <stdexcept>

namespace ka {

namespace {

/// Bytes of the body cleared before each read: short frames then read as zero-filled.
constexpr std::size_t s_clearedBody = 102400;

} // namespace

// The shifts are 24, 16, 8 and 0, so 258 becomes the bytes 0, 0, 1, 2 on a host of either byte
// order.
void putBigEndian(char* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
}

Comm::Comm(boost::asio::io_service& service)
    : d_socket(service), d_connected(false), d_readPrefix{}, d_readBody(new char[s_bufferSize + 1]),
      d_writeBuffer(new char[s_bufferSize]) {}

Comm::~Comm() {
  shutdown();
}

void Comm::connect(std::string const& host, std::string const& port) {
  using boost::asio::ip::tcp;
  tcp::resolver resolver(d_socket.get_executor());
  tcp::resolver::results_type endpoints = resolver.resolve(host, port, tcp::resolver::address_configured);

  // Starting from an error makes an empty endpoint list throw below instead of counting as
  // connected.
  boost::system::error_code error = boost::asio::error::host_not_found;
  for (tcp::resolver::results_type::value_type const& entry : endpoints) {
    tcp::endpoint endpoint = entry.endpoint();
    // A failed attempt or an earlier connection leaves the socket open, and it must be closed
    // before it can be opened for this endpoint's protocol.
    if (d_socket.is_open())
      d_socket.close(error);
    d_socket.open(endpoint.protocol(), error);
    if (error)
      continue;
    d_socket.connect(endpoint, error);
    if (!error)
      break;
  }
  // Holds the result of the last endpoint tried, so that is the failure the caller sees.
  if (error)
    throw boost::system::system_error(error);
  d_connected = true;
}

void Comm::write(char const* data, std::size_t size) {
  // A data link may have left the socket not waiting; a typed frame is written whole.
  boost::system::error_code ignored;
  d_socket.non_blocking(false, ignored);
  boost::asio::write(d_socket, boost::asio::buffer(data, size));
}

bool Comm::sendMsg(MsgType type, char const* payload, int n) {
  if (n < 0 || static_cast<std::size_t>(n) > s_maxPayload)
    throw std::length_error("(Comm::sendMsg) A payload of " + std::to_string(n) +
                            " bytes does not fit a frame (0 to " + std::to_string(s_maxPayload) + " bytes)");
  if (n > 0 && !payload)
    throw std::invalid_argument("(Comm::sendMsg) No payload for " + std::to_string(n) + " bytes");

  char* frame = d_writeBuffer.get();
  // The length counts the type but not itself: for n = 10 the prefix says 14, the payload starts
  // at byte 8 and 18 bytes go out. The largest payload fills d_writeBuffer exactly.
  putBigEndian(frame, static_cast<std::uint32_t>(n + 4));
  std::memcpy(frame + 4, &type, sizeof type);
  if (n > 0)
    std::memcpy(frame + s_headerSize, payload, static_cast<std::size_t>(n));
  try {
    write(frame, s_headerSize + static_cast<std::size_t>(n));
  } catch (boost::system::system_error const&) {
    d_connected = false;
  }
  // A successful write does not set the flag, so a link already marked as lost by a failed read
  // still returns false.
  return d_connected;
}

bool Comm::sendMsg(MsgType type, std::string const& payload) {
  // Tested before the cast to int, which could turn a huge size into a negative or small number.
  if (payload.size() > s_maxPayload)
    throw std::length_error("(Comm::sendMsg) A payload of " + std::to_string(payload.size()) +
                            " bytes does not fit a frame (0 to " + std::to_string(s_maxPayload) + " bytes)");
  return sendMsg(type, payload.data(), static_cast<int>(payload.size()));
}

bool Comm::sendMsg(MsgType type) {
  return sendMsg(type, nullptr, 0);
}

std::size_t Comm::prepareMsg(char* out, std::size_t capacity, std::string const& text) {
  // The first test must come first: capacity - 4 is unsigned and would wrap to a huge value for a
  // capacity below 4.
  if (capacity < 4 || text.size() > capacity - 4 || text.size() > UINT32_MAX)
    throw std::length_error("(Comm::prepareMsg) A frame of " + std::to_string(text.size()) +
                            " bytes of text does not fit " + std::to_string(capacity) + " bytes");
  putBigEndian(out, static_cast<std::uint32_t>(text.size()));
  std::memcpy(out + 4, text.data(), text.size());
  return text.size() + 4;
}

// The handler holds a bare this, so the object has to stay alive until it has run.
void Comm::startRead() {
  boost::asio::async_read(
      d_socket, boost::asio::buffer(d_readPrefix, sizeof d_readPrefix),
      [this](boost::system::error_code const& error, std::size_t) { handleReadPref(error); });
}

void Comm::handleReadPref(boost::system::error_code const& error) {
  if (error) {
    d_connected = false;
    return;
  }
  std::uint32_t length = 0;
  // Undoes putBigEndian: 0, 0, 1, 2 gives 258. The unsigned type keeps bytes above 127 from being
  // sign-extended.
  for (unsigned char byte : d_readPrefix)
    length = (length << 8) | byte;
  if (length > s_bufferSize) {
    // The rest of that frame would be read as the next length: the stream cannot be followed.
    std::cerr << "(Comm::handleReadPref) A frame of " << length << " bytes is longer than the "
              << s_bufferSize << " bytes a frame may have; connection dropped" << std::endl;
    shutdown();
    d_connected = false;
    return;
  }
  std::memset(d_readBody.get(), 0, s_clearedBody);
  // Completes only when length bytes have arrived or the read has failed, so handleReadMsg sees no
  // partial body without an error.
  boost::asio::async_read(
      d_socket, boost::asio::buffer(d_readBody.get(), length),
      [this](boost::system::error_code const& error, std::size_t n) { handleReadMsg(error, n); });
}

void Comm::shutdown() {
  // Makes repeated calls harmless, such as the destructor's after an explicit shutdown.
  if (!d_socket.is_open())
    return;
  boost::system::error_code ignored;
  d_socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
  d_socket.close(ignored);
}

} // namespace ka
