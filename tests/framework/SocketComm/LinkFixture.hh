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
#include "support/Link.hh"
#include "support/StandInServer.hh"

#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/socket.h>

namespace linktest {

using testsupport::SteppingClock;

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
    testsupport::connectLink(d_comm, d_server, d_clock);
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
