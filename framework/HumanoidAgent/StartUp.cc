// Replacement of the process-wide objects and the connection to the server.
#include "HumanoidAgent/HumanoidAgent.hh"

#include "AgentModel/AgentModel.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "Parser/Parser.hh"
#include "Socket/Socket.hh"
#include "Socket/SocketAddress.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "WorldModel/WorldModel.hh"

#include <stdexcept>
#include <string>
#include <sys/socket.h>

namespace nalt {

void HumanoidAgent::startUp() {
  SConf::initialize();
  Conf& conf = SConf::getInstance();
  if (!d_confFile.empty())
    conf.parseConf(d_confFile);
  // The leading "/" finds the element at any depth below the parameters.
  d_minThinkTime = conf.getParam<unsigned>("/minthinktime", 0);

  SAgentSocketComm::initialize();
  SCochlea::initialize();
  SWorldModel::initialize();

  // A port outside 16 bits would be cut to another one without a word.
  if (d_port == 0 || d_port > 65535)
    throw std::runtime_error("(HumanoidAgent::startUp) Invalid server port: " + std::to_string(d_port));
  AgentSocketComm& comm = SAgentSocketComm::getInstance();
  comm.setSocket(wexo::Socket(AF_INET, SOCK_STREAM, 0));
  comm.setAddress(wexo::SocketAddress(AF_INET, static_cast<int>(d_port), d_host));

  SWorldModel::getInstance().setTeamName(d_teamName);
  SCochlea::getInstance().setTeamName(d_teamName);

  SAgentModel::initialize();
  SBehaviorFactory::initialize();
  SCerebellum::initialize();
  Parser::initialize();

  AgentModel& agentModel = SAgentModel::getInstance();
  agentModel.setUnum(d_unum);

  comm.getSocket().connect(comm.getAddress());
  if (comm.getSocket().getHandle() == -1)
    throw std::runtime_error("error connecting to server");
  comm.initConnection();

  // The scene goes before the body is built: the robot model comes from the configuration now.
  agentModel.readRsg();
  comm.scene(agentModel.getRsg());

  SClock::initialize<RC3DClock>();
}

} // namespace nalt
