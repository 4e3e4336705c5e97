#include "Behavior/LookAround/LookAround.hh"

#include "WorldModel/WorldModel.hh"

#include <cmath>

namespace vorn {

LookAround::LookAround(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("LookAround", id, behaviorTreeId) {
  buildStepTree({2});
}

nalt::rf<nalt::StateNode> LookAround::generateGoal(unsigned, unsigned slot) {
  double t = static_cast<float>(nalt::SWorldModel::getInstance().getTime());
  nalt::rf<nalt::StateNode> goal = new nalt::StateNode();
  nalt::rf<nalt::AndNode> conjunct = goal->addDisjunct()->addConjunct();
  if (slot == 0) {
    double pan = std::sin(2 * M_PI * 0.5 * t) * 120 / 180 * M_PI;
    conjunct->addVar("Angle", pan, pan);
  } else if (slot == 1) {
    double tilt = std::sin(2 * M_PI * 2 * t) * 22.5 / 180 * M_PI - 0.5;
    conjunct->addVar("Angle", tilt, tilt);
  }
  conjunct->addVar("Gain", 0.2, 0.2);
  return goal;
}

} // namespace vorn
