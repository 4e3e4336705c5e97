// The fitness log of optimisation runs.
#include "VornAgent/VornAgent.hh"

#include "FitnessFactory/FitnessFactory.hh"
#include "WorldModel/WorldModel.hh"

#include <exception>
#include <iostream>

namespace vorn {

void VornAgent::logFitness() {
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  FitnessFactory const& factory = SFitnessFactory::getInstance();
  nalt::rf<Fitness> fitness = factory.getFitness();
  nalt::Types::PlayMode mode = world.getPlayMode();
  if (!fitness || (mode != nalt::Types::KICKOFF_US && mode != nalt::Types::PLAY_ON))
    return;
  Fitness::writeLine(fitness->getFitness(), d_fitnessLine);
  std::cout << d_fitnessLine << '\n';
  // The collector may be absent: the optimisation run then reads the console.
  if (!d_agentDataComm.isConnected())
    return;
  try {
    d_agentDataComm.sendData(d_fitnessLine);
  } catch (std::exception const&) {
  }
}

} // namespace vorn
