#ifndef TESTS_SUPPORT_AGENTLINKFIXTURE_HH
#define TESTS_SUPPORT_AGENTLINKFIXTURE_HH

#include "SocketComm/AgentSocketComm.hh"
#include "support/Link.hh"
#include "support/StandInServer.hh"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

/// The agent's server link connected to a stand-in server, over the body of the shipped
/// configuration (or of a test configuration the test picks).
class AgentLinkTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  /// Replaces the body with the one a configuration under tests/data describes.
  void useBody(std::string const& dataFile);

  /// One server cycle of the link: sends what is queued and the syn, reads the server's message.
  /// Gives the frame the server got.
  std::string exchange();

  StandInServer d_server;
  SteppingClock d_clock;
  nalt::AgentSocketComm d_comm;

private:
  void buildBody();

  std::size_t d_exchanges = 0;
};

} // namespace testsupport

#endif
