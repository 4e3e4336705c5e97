// The player's decision of one cycle.
#include "VornAgent/VornAgent.hh"

#include "AgentModel/AgentModel.hh"
#include "Behavior/Behavior.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Clock/Clock.hh"
#include "Debugger/Debugger.hh"
#include "Shape/Labels.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "Util/Util.hh"
#include "WorldModel/WorldModel.hh"

#include <iostream>

namespace vorn {

void VornAgent::think() {
  nalt::SCerebellum::getInstance();
  nalt::SAgentModel::getInstance();
  Util::updatePossession();
  Util::updateAvoidFactors();
  nalt::Behavior::s_actionCommandBehaviors.clear();
  logFitness();
  getPlayerClass();
  runBehaviorTree();
  sendGaitOutputs();
  sendActions();
}

void VornAgent::runBehaviorTree() {
  nalt::AgentModel const& body = nalt::SAgentModel::getInstance();
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  nalt::Clock const& clock = nalt::SClock::getInstance();
  nalt::Debugger& debugger = nalt::SDebugger::getInstance();

  // Without any class (none configured under the selector's index) there is no tree to run; the
  // missing class has been reported.
  if (!d_playerClass || !d_playerClass->getBehaviorTree())
    return;
  nalt::rf<nalt::Behavior> win = d_playerClass->getBehaviorTree()->getWin();
  if (!win) {
    std::cout << "No win behavior!" << std::endl;
    return;
  }

  win->update();
  win->setGoal(new nalt::StateNode());
  if (!win->achieveGoal()) {
    std::cout << "Win failed at " << clock.getTime() << "!" << std::endl;
    win->reset();
  }

  // Drained every cycle, whether drawn or not, so the list never grows.
  std::list<std::string> names = d_gatherer.take();
  if (debugger.isEnabled()) {
    std::string text;
    for (std::string const& name : names)
      text += name + " ";
    debugger.draw(new nalt::AgentAnnotation(text, body.getUnum(), world.getSide(),
                                            Eigen::Vector4d(1, 1, 1, 1), "AgentAnnotation"));
  }
}

void VornAgent::sendGaitOutputs() {}

void VornAgent::sendActions() {
  nalt::Cerebellum& cerebellum = nalt::SCerebellum::getInstance();
  for (nalt::rf<nalt::Behavior> const& behavior : nalt::Behavior::s_actionCommandBehaviors)
    cerebellum.addAction(behavior->d_actionCommand);
  cerebellum.outputCommands(nalt::SAgentSocketComm::getInstance());
}

} // namespace vorn
