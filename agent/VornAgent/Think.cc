// The player's decision of one cycle.
#include "VornAgent/VornAgent.hh"

#include "AgentModel/AgentModel.hh"
#include "Behavior/Behavior.hh"
#include "BodyPart/BodyPart.hh"
#include "Cerebellum/Action.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Clock/Clock.hh"
#include "Debugger/Debugger.hh"
#include "GaitGenerator/IKLocusGaitGenerator.hh"
#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"
#include "Localizer/Localizer.hh"
#include "Shape/Labels.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "Util/Util.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace vorn {

void VornAgent::think() {
  nalt::SCerebellum::getInstance();
  nalt::SAgentModel::getInstance();
  Util::updatePossession();
  debug();
  Util::updateAvoidFactors();
  nalt::Behavior::clearActionCommands();
  logFitness();
  if (d_distributedFormation)
    getPosition();
  // What was heard comes from the network: a text that cannot be read costs this cycle nothing.
  try {
    listen();
  } catch (std::runtime_error const& e) {
    std::cerr << "Caught Listen runtime error: " << e.what() << std::endl;
  } catch (...) {
    std::cerr << "Listen caused an unknown exception!" << std::endl;
  }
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
  // The empty goal holds nothing to change: one serves every cycle, unless something filled it.
  if (!d_winGoal || !d_winGoal->empty())
    d_winGoal = new nalt::StateNode();
  win->setGoal(d_winGoal);
  if (!win->achieveGoal()) {
    std::cout << "Win failed at " << clock.getTime() << "!" << std::endl;
    win->reset();
  }

  // Drained every cycle, whether drawn or not, so the list never grows.
  std::list<std::string> names = d_gatherer.take();
  if (d_fallNotesOn)
    noteFall(names);
  if (debugger.isEnabled()) {
    std::string text;
    for (std::string const& name : names)
      text += name + " ";
    debugger.draw(new nalt::AgentAnnotation(text, body.getUnum(), world.getSide(),
                                            Eigen::Vector4d(1, 1, 1, 1), "AgentAnnotation"));
  }
}

void VornAgent::noteFall(std::list<std::string> const& names) {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  FallNotes::Cycle& c = d_fallCycle;
  c.time = nalt::SWorldModel::getInstance().getGameTime();
  c.behaviors.clear();
  for (std::string const& name : names)
    c.behaviors += name + " ";
  // The gait runs after the tree; the request noted is the last one it had.
  nalt::rf<IKLocusGaitGenerator> gait =
      nalt::rf_dynamic_cast<IKLocusGaitGenerator>(SGaitGeneratorFactory::getInstance().getGaitGenerator());
  c.gaitType = -1;
  if (gait) {
    GaitParams const& request = gait->getLastRequest();
    c.gaitType = request.type;
    c.target =
        request.params.size() >= 3 ? Eigen::Vector3d(request.params.head<3>()) : Eigen::Vector3d::Zero();
    c.face = request.params.size() >= 6 ? Eigen::Vector3d(request.params.tail<3>()) : Eigen::Vector3d::Zero();
    c.speed = gait->getSpeed();
    c.forward = gait->getForward();
    c.turn = gait->getStep().turn * 180 / M_PI;
  }
  c.opponent = std::numeric_limits<double>::infinity();
  if (nalt::rf<nalt::PlayerInfo> const nearest = Util::getClosestOpponentToLocal(Eigen::Vector3d::Zero())) {
    Eigen::Vector3d const p = nearest->getPositionLocal(true);
    c.opponent = std::hypot(p.x(), p.y());
    c.opponentBearing = std::atan2(-p.x(), p.y()) * 180 / M_PI;
  }
  double const up = localizer.getGlobalTransformation().linear()(2, 2);
  std::string const note = d_fallNotes.add(c, up);
  if (!note.empty())
    std::cerr << note << std::endl;
}

void VornAgent::sendGaitOutputs() {
  nalt::rf<GaitGenerator> gait = SGaitGeneratorFactory::getInstance().getGaitGenerator();
  if (!gait)
    throw std::runtime_error("(VornAgent::think) No gait generator");
  double const now = nalt::SClock::getInstance().getTime();
  // Outputs of an earlier cycle would move the joints a second time.
  if (gait->getLastTime() != now)
    return;
  nalt::Cerebellum& cerebellum = nalt::SCerebellum::getInstance();
  GaitGenerator::JointValues const& speeds = gait->getJointVelocities();
  // The Cerebellum holds the speeds to the server's limit and keeps them in the joint records.
  for (int j = 0; j < nalt::Types::NJOINTS; ++j) {
    nalt::rf<nalt::MoveJointAction>& action = d_gaitActions[j];
    // Handed back by the Cerebellum (nobody else holds it): the same record serves again.
    if (action && action->getRefCount() == 1)
      action->d_speed = speeds[j];
    else
      action = new nalt::MoveJointAction(static_cast<nalt::Types::Joint>(j), speeds[j]);
    cerebellum.addAction(action);
  }
  nalt::SAgentModel::getInstance().setJointCommandTime(now);
}

void VornAgent::sendActions() {
  nalt::Cerebellum& cerebellum = nalt::SCerebellum::getInstance();
  for (nalt::rf<nalt::Behavior> const& behavior : nalt::Behavior::s_actionCommandBehaviors)
    if (behavior->d_actionCommand)
      cerebellum.addAction(behavior->d_actionCommand);
  cerebellum.outputCommands(nalt::SAgentSocketComm::getInstance());
}

} // namespace vorn
