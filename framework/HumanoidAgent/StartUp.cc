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

#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>

namespace nalt {

void HumanoidAgent::startUp() {
  // The team name goes into the init message as it is.
  AgentSocketComm::checkWord("team name", d_teamName);

  SConf::initialize();
  Conf& conf = SConf::getInstance();
  if (!d_confFile.empty())
    conf.parseConf(d_confFile);
  // The leading "/" finds the element at any depth below the parameters. A pause of more than a
  // second per cycle would be a mistake, not a pace.
  double minThinkTime = conf.getParam<double>("/minthinktime", 0);
  if (!(minThinkTime >= 0 && minThinkTime <= s_maxMinThinkTime)) {
    std::ostringstream text;
    text << "(HumanoidAgent::startUp) /conf/parameters//minthinktime is " << minThinkTime
         << " microseconds, not from 0 to " << s_maxMinThinkTime;
    throw std::runtime_error(text.str());
  }
  d_minThinkTime = static_cast<unsigned>(minThinkTime);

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

  // The robot model goes into the scene message as it is.
  agentModel.readRsg();
  AgentSocketComm::checkRobotModel(agentModel.getRsg());

  comm.getSocket().connect(comm.getAddress());
  if (comm.getSocket().getHandle() == -1)
    throw std::runtime_error("error connecting to server");
  comm.initConnection();

  // The scene goes before the body is built: the robot model comes from the configuration now.
  comm.scene(agentModel.getRsg());

  SClock::initialize<RC3DClock>();
}

} // namespace nalt
