#include "ka/AgentDataComm.hh"

#include <cstring>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

namespace ka {

namespace {

std::string localHostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0)
    return "localhost";
  return name;
}

} // namespace

AgentDataComm::AgentDataComm(boost::asio::io_service& service) : Comm(service), d_hasNewData(false) {}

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
  char prefix[4];
  putBigEndian(prefix, static_cast<std::uint32_t>(text.size()));
  write(prefix, sizeof prefix);
  write(text.data(), text.size());
}

void AgentDataComm::handleReadMsg(boost::system::error_code const& error, std::size_t n) {
  if (error) {
    d_connected = false;
    std::cout << "(AgentDataComm::handleReadMessage) Error: " << error.category().name() << ":"
              << error.value() << std::endl;
    return;
  }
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
  startRead();
}

} // namespace ka
