/*
 * Builds one constant goal per joint in the constructor, from angleOf, and afterwards only hands
 * out those stored nodes.
 */
#include "Behavior/ArmsDown/ArmsDown.hh"

#include <cmath>

namespace vorn {

using nalt::Types;

ArmsDown::ArmsDown(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("ArmsDown", id, behaviorTreeId) {
  buildStepTree({Types::NJOINTS});
  for (unsigned joint = 0; joint < Types::NJOINTS; ++joint) {
    double angle = angleOf(joint);
    d_goals[joint] = new nalt::StateNode();
    d_goals[joint]->addDisjunct()->addConjunct()->addVar("Angle", angle, angle);
  }
}

ArmsDown::~ArmsDown() = default;

double ArmsDown::angleOf(unsigned joint) {
  // Hip, knee and ankle pitch add up to 0 (20 - 40 + 20), so changing one alone tilts the feet
  // against the trunk.
  switch (joint) {
  case Types::LLEG2:
  case Types::LLEG5:
  case Types::RLEG2:
  case Types::RLEG5:
    return 20.0 / 180 * M_PI;
  case Types::LLEG4:
  case Types::RLEG4:
    return -40.0 / 180 * M_PI;
  case Types::LARM1:
  case Types::RARM1:
    return -M_PI / 2;
  default:
    return 0;
  }
}

nalt::rf<nalt::StateNode> ArmsDown::generateGoal(unsigned step, unsigned slot) {
  // Slots past the last joint go to the base class, which keeps the array index in range.
  if (slot >= d_goals.size())
    return Behavior::generateGoal(step, slot);
  return d_goals[slot];
}

} // namespace vorn
