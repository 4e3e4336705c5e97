#ifndef TESTS_FRAMEWORK_SOCKETCOMM_LINKFIXTURE_HH
#define TESTS_FRAMEWORK_SOCKETCOMM_LINKFIXTURE_HH

#include "Conf/Conf.hh"
#include "NaltException/NaltException.hh"
#include "Socket/Socket.hh"
#include "Socket/SocketAddress.hh"
#include "Socket/TimeVal.hh"
#include "SocketComm/SocketComm.hh"
#include "Types/Types.hh"
#include "WorldModel/WorldModel.hh"
#include "support/StandInServer.hh"

#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/socket.h>

namespace linktest {

/// A clock that moves on by a fixed step every time it is read, so that silence can be waited
/// out without sleeping.
struct SteppingClock {
  long d_micros = 1000L * 1000000L;
  long d_step = 1000000L;
  long d_last = 0;

  wexo::TimeVal read() {
    d_last = d_micros;
    d_micros += d_step;
    return wexo::TimeVal(d_last / 1000000L, d_last % 1000000L);
  }
};

/// The link with its output queue reachable.
class TestComm : public nalt::SocketComm {
public:
  void queue(nalt::rf<nalt::Predicate> const& message) { d_outputQueue.push_back(message); }
};

/// A well-formed message of exactly length bytes (at least 4).
inline std::string messageOfLength(std::size_t length) {
  std::string text = "(x";
  while (text.size() + 3 <= length)
    text += " y";
  return text + (text.size() + 1 == length ? ")" : "y)");
}

/// A link connected to a fresh stand-in server, with a WorldModel whose side is not yet known.
class LinkTest : public ::testing::Test {
protected:
  void SetUp() override {
    nalt::SConf::initialize();
    nalt::SWorldModel::initialize();
    d_comm.setSocket(wexo::Socket(AF_INET, SOCK_STREAM, 0));
    d_comm.setAddress(wexo::SocketAddress(AF_INET, d_server.port(), std::string("127.0.0.1")));
    // A read that waits for data which never comes fails the test (through the stepping clock's
    // silence limit) instead of hanging it.
    timeval patience{2, 0};
    setsockopt(d_comm.getSocket().getHandle(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    d_comm.getSocket().connect(d_comm.getAddress());
    d_comm.initConnection();
    d_comm.setTimeSource([this] { return d_clock.read(); });
  }

  void TearDown() override {
    nalt::SWorldModel::destroy();
    nalt::SConf::destroy();
  }

  void setSide(nalt::Types::Side side) { nalt::SWorldModel::getInstance().setSide(side); }

  /// Receives one message and gives its protocol text (" (a) (b)" for the lists a and b).
  std::string receiveText() {
    d_comm.receive();
    return d_comm.getPredicate()->toString();
  }

  /// The text of the NaltException that action throws, which is deleted here.
  static std::string naltErrorOf(std::function<void()> const& action) {
    try {
      action();
    } catch (nalt::NaltException* e) {
      std::unique_ptr<nalt::NaltException> owner(e);
      return owner->what();
    }
    ADD_FAILURE() << "no NaltException was thrown";
    return std::string();
  }

  /// The text of the std::runtime_error that action throws.
  static std::string runtimeErrorOf(std::function<void()> const& action) {
    try {
      action();
    } catch (std::runtime_error const& e) {
      return e.what();
    }
    ADD_FAILURE() << "no std::runtime_error was thrown";
    return std::string();
  }

  testsupport::StandInServer d_server;
  SteppingClock d_clock;
  TestComm d_comm;
};

} // namespace linktest

#endif
