// The player's construction and start-up.
#include "VornAgent/VornAgent.hh"

#include "AgentModel/AgentModel.hh"
#include "BasicPCSelector/BasicPCSelector.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "Conf/Conf.hh"
#include "Debugger/Debugger.hh"
#include "FitnessFactory/FitnessFactory.hh"
#include "Formation/Formation.hh"
#include "FormationFactory/FormationFactory.hh"
#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"
#include "Localizer/KalmanLocalizer.hh"
#include "VornAgent/Registry.hh"
#include "WorldModel/WorldModel.hh"
#include "XVPlayerClass/XVPlayerClass.hh"
#include "XVSituationDetector/XVSituationDetector.hh"

#include <boost/system/system_error.hpp>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace vorn {

VornAgent::VornAgent(std::string teamName, std::string confFile, std::string host, unsigned port,
                     unsigned unum)
    : HumanoidAgent(teamName, confFile, host, port, unum), d_distributedFormation(false),
      d_listenToBroadcast(false), d_agentDataComm(d_ioService) {
  // Names are gathered for the visualiser and the fall notes only; without them nothing would take them.
  d_fallNotesOn = std::getenv("VORN_FALL_NOTES") != nullptr;
  // isInitialized() is tested first so that the debugger is only fetched once it exists.
  if (d_fallNotesOn || (nalt::SDebugger::isInitialized() && nalt::SDebugger::getInstance().isEnabled()))
    d_gatherer.connect();
  // Each shirt starts in the role of its own number, matching the class init() selects;
  // getPosition() compares its results against these entries.
  for (unsigned u = 1; u <= 11; ++u)
    d_roles[u] = u;
}

VornAgent::~VornAgent() = default;

// The order matters: each factory is filled before the call that builds from it, and player
// classes come after formations because XVPlayerClass looks up its formations by id while being
// constructed.
void VornAgent::init() {
  nalt::Conf const& conf = nalt::SConf::getInstance();

  nalt::Singleton<nalt::Localizer>::initialize<nalt::KalmanLocalizer>();

  SFormationFactory::initialize();
  registerFormations(SFormationFactory::getInstance());
  Formation::createFormations();

  nalt::BehaviorFactory& behaviors = nalt::SBehaviorFactory::getInstance();
  registerBehaviors(behaviors);
  nalt::BehaviorTree::createBehaviorTrees();

  nalt::PlayerClass::createPlayerClasses<XVPlayerClass>();
  std::size_t classes = nalt::PlayerClass::getPlayerClasses().size();
  int players = nalt::SWorldModel::getInstance().getNumberOfPlayers();
  // Compared as signed numbers: were the player count -1, an unsigned comparison would turn it
  // into a huge value and reject any number of classes.
  if (static_cast<long long>(classes) < players) {
    std::cout << classes << " " << players << std::endl;
    throw std::runtime_error("Number of Player Classes loaded less than number of players.");
  }

  nalt::SPCSelector::initialize<BasicPCSelector>();
  // The starting class is the shirt number; getPosition() or listen() may select another one
  // later.
  nalt::SPCSelector::getInstance().setPlayerClass(nalt::SAgentModel::getInstance().getUnum());
  nalt::SSituationDetector::initialize<XVSituationDetector>();

  // Only the value 1 turns these switches on; a missing parameter reads as 0, and so does not.
  d_distributedFormation = conf.getParam<unsigned>("distributedformation", 0) == 1;
  d_listenToBroadcast = conf.getParam<unsigned>("listentobroadcast", 0) == 1;

  SFitnessFactory::initialize();
  FitnessFactory& fitnesses = SFitnessFactory::getInstance();
  registerFitnesses(fitnesses);
  fitnesses.createFitness();

  // A collector that cannot be reached is reported and start-up goes on; logFitness() checks the
  // connection before it sends.
  try {
    d_agentDataComm.connect(s_dataLinkHost);
  } catch (boost::system::system_error const& e) {
    std::cout << "Error connecting AgentDataComm: " << e.what() << std::endl;
  }

  // Required for every cycle: sendGaitOutputs() throws when the factory has no generator.
  SGaitGeneratorFactory::initialize();
  GaitGeneratorFactory& gaits = SGaitGeneratorFactory::getInstance();
  registerGaitGenerators(gaits);
  gaits.createGaitGenerator();
}

} // namespace vorn
