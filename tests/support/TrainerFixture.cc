#include "support/TrainerFixture.hh"

#include "AgentModel/AgentModel.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "HumanoidAgent/HumanoidAgent.hh"
#include "SocketComm/TrainerSocketComm.hh"
#include "WorldModel/WorldModel.hh"
#include "support/Perception.hh"
#include "support/TestData.hh"

#include <sstream>

namespace testsupport {

void TrainerFixture::SetUp() {
  nalt::SConf::initialize();
  nalt::SConf::getInstance().parseConf(dataPath("behavior/trainer.xml"));
  nalt::SCochlea::initialize();
  nalt::SClock::initialize<nalt::RC3DClock>();
  nalt::SWorldModel::initialize();
  nalt::SWorldModel::getInstance().setSide(nalt::Types::LEFT);
  nalt::SAgentModel::initialize();
  nalt::SAgentModel::getInstance().setUnum(1);
  nalt::SAgentModel::getInstance().initBody();
  nalt::Singleton<nalt::Localizer>::initialize<BeamLoggingLocalizer>();
  nalt::SCerebellum::initialize();
  // A static member, so it outlives the fixture; TearDown puts 3200 back.
  nalt::TrainerSocketComm::port = d_monitor.port();
  connectLink(d_comm, d_server, d_clock);
}

void TrainerFixture::TearDown() {
  nalt::HumanoidAgent::s_die = false;
  nalt::TrainerSocketComm::port = 3200;
  nalt::Behavior::s_actionCommandBehaviors.clear();
  nalt::STrainerSocketComm::destroy();
  // From here on the reverse of SetUp's order: what was made later goes before what it may use.
  nalt::SCerebellum::destroy();
  nalt::Singleton<nalt::Localizer>::destroy();
  nalt::SAgentModel::destroy();
  nalt::SWorldModel::destroy();
  nalt::SClock::destroy();
  nalt::SCochlea::destroy();
  nalt::SConf::destroy();
}

bool TrainerFixture::cycle(nalt::Behavior& trainer, double time) {
  std::ostringstream message;
  // 17 significant digits carry a double through text unchanged; the default 6 would turn 1234.567
  // into 1234.57.
  message.precision(17);
  message << "(time (now " << time << "))";
  perceive(message.str());
  nalt::SWorldModel::getInstance().update();

  trainer.update();
  trainer.setGoal(new nalt::StateNode());
  bool achieved = trainer.achieveGoal();

  nalt::SCerebellum::getInstance().outputCommands(d_comm);
  d_comm.syn();
  d_comm.send();
  ++d_cycles;
  return achieved;
}

std::string TrainerFixture::commandsOf(std::size_t cycle) {
  return d_server.receivedFrame(cycle);
}

BeamLoggingLocalizer& TrainerFixture::localizer() {
  // The cast holds because SetUp installed this type.
  return static_cast<BeamLoggingLocalizer&>(nalt::Singleton<nalt::Localizer>::getInstance());
}

} // namespace testsupport
