#include "support/AgentLinkFixture.hh"

#include "AgentModel/AgentModel.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "WorldModel/WorldModel.hh"
#include "support/ConfText.hh"
#include "support/TestData.hh"

namespace testsupport {

void AgentLinkTest::SetUp() {
  useShippedConf();
  nalt::SWorldModel::initialize();
  buildBody();
  connectLink(d_comm, d_server, d_clock);
}

void AgentLinkTest::TearDown() {
  nalt::SAgentModel::destroy();
  nalt::SCochlea::destroy();
  nalt::SWorldModel::destroy();
  nalt::SConf::destroy();
}

void AgentLinkTest::useBody(std::string const& dataFile) {
  useConf(readFile(dataPath(dataFile)));
  buildBody();
}

std::string AgentLinkTest::exchange() {
  // The message goes out before the update, so that the update has it to read. The index then
  // moves on: the first call returns frame 0, the second frame 1.
  d_server.sendFrame("(time (now 1.00))");
  d_comm.update();
  return d_server.receivedFrame(d_exchanges++);
}

void AgentLinkTest::buildBody() {
  nalt::SCochlea::initialize();
  nalt::SAgentModel::initialize();
  nalt::SAgentModel::getInstance().initBody();
}

} // namespace testsupport
