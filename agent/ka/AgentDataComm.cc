/*
 * Sends texts as length-prefixed frames over a socket that does not wait, and keeps the text of
 * incoming data frames. sendData first lets flushUnsent finish the tail of an earlier frame, then
 * makes one write attempt. What the socket leaves of a partly taken frame goes to d_unsent, and a
 * frame of which nothing was taken goes to drop. Incoming frames arrive through the read chain in
 * Comm, which handleReadMsg keeps going.
 */
#include "ka/AgentDataComm.hh"

#include <array>
#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/system/system_error.hpp>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

namespace ka {

namespace {

std::string localHostName() {
  char name[256] = {};
  // The array starts zeroed and its last byte is never offered, so even a cut-off name ends in a
  // zero.
  if (gethostname(name, sizeof name - 1) != 0)
    return "localhost";
  return name;
}

} // namespace

AgentDataComm::AgentDataComm(boost::asio::io_service& service)
    : Comm(service), d_hasNewData(false), d_droppedFrames(0) {}

void AgentDataComm::connect() {
  connect(localHostName());
}

void AgentDataComm::connect(std::string const& host) {
  std::cout << "(AgentDataComm::connect) Trying to connect" << std::endl;
  Comm::connect(host, s_port);
  std::cout << "(AgentDataComm::connect) Done" << std::endl;
}

void AgentDataComm::sendData(std::string const& text) {
  if (text.size() > UINT32_MAX)
    throw std::length_error("(AgentDataComm::sendData) A text of " + std::to_string(text.size()) +
                            " bytes is longer than a frame's length can say");
  // The player's cycle writes here: a collector that does not read must not stop it.
  boost::system::error_code error;
  // Set on each call because Comm::write switches the same socket back to waiting.
  d_socket.non_blocking(true, error);
  if (error)
    throw boost::system::system_error(error, "(AgentDataComm::sendData)");
  // Frames go out whole and one after the other, or the collector could not tell them apart.
  if (!flushUnsent()) {
    // Nothing of the new frame has been written yet, so leaving it out keeps the stream's framing
    // intact.
    drop();
    return;
  }
  char prefix[4];
  putBigEndian(prefix, static_cast<std::uint32_t>(text.size()));
  std::array<boost::asio::const_buffer, 2> const frame{boost::asio::buffer(prefix),
                                                       boost::asio::buffer(text)};
  std::size_t written = d_socket.write_some(frame, error);
  if (error == boost::asio::error::would_block)
    written = 0;
  else if (error)
    throw boost::system::system_error(error, "(AgentDataComm::sendData)");
  if (written == 0) {
    drop();
    return;
  }
  // With a 20-byte text, 3 bytes written leave one prefix byte and the whole text; 10 written
  // leave the text from byte 6 on, 14 bytes. After all 24, neither branch runs and d_unsent stays
  // empty.
  if (written < sizeof prefix) {
    d_unsent.assign(prefix + written, sizeof prefix - written);
    d_unsent += text;
  } else if (written < sizeof prefix + text.size()) {
    d_unsent.assign(text, written - sizeof prefix, std::string::npos);
  }
}

bool AgentDataComm::flushUnsent() {
  while (!d_unsent.empty()) {
    boost::system::error_code error;
    std::size_t written = d_socket.write_some(boost::asio::buffer(d_unsent), error);
    if (error == boost::asio::error::would_block)
      return false;
    if (error)
      throw boost::system::system_error(error, "(AgentDataComm::sendData)");
    d_unsent.erase(0, written);
  }
  return true;
}

void AgentDataComm::drop() {
  // Said once: a collector that keeps falling behind would otherwise fill the console.
  if (d_droppedFrames++ > 0)
    return;
  std::cerr << "(AgentDataComm::sendData) The collector does not keep up: frames it cannot take are dropped"
            << std::endl;
}

void AgentDataComm::handleReadMsg(boost::system::error_code const& error, std::size_t n) {
  if (error) {
    d_connected = false;
    std::cout << "(AgentDataComm::handleReadMessage) Error: " << error.category().name() << ":"
              << error.value() << std::endl;
    return;
  }
  // In bounds for a full frame, since the buffer has one byte more than s_bufferSize. The text
  // below is read as a C string and relies on this zero.
  d_readBody[n] = '\0';
  MsgType type = 0;
  std::memcpy(&type, d_readBody.get(), sizeof type);
  std::cout << "(AgentDataComm::handleReadMsg) Got something of type: " << type << std::endl;
  char const* text = d_readBody.get() + sizeof type;
  if (type == s_dataType) {
    d_hasNewData = true;
    d_receivedData = text;
  } else {
    std::cout << "(AgentDataComm::handleReadMsg) Unexpected message type: " << type
              << ", bytes transfered: " << n << std::endl
              << text << std::endl;
  }
  // Asks for the next frame; the error path above returns without this, which ends reading.
  startRead();
}

} // namespace ka
