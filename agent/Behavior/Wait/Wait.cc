#include "Behavior/Wait/Wait.hh"

#include "WorldModel/WorldModel.hh"

namespace vorn {

Wait::Wait(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("Wait", id, behaviorTreeId), d_duration(getConfParam<double>("/time", 1000.0)) {
  buildStepTree({1});
}

nalt::ConfidenceInterval Wait::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  // The time as the game clock's single precision gives it, like the other time gates.
  double now = static_cast<float>(world.getTime());
  // Before the first timed update the first time is -1.
  return capable(now - world.getFirstTime() < d_duration);
}

} // namespace vorn
