/*
 * Builds a goal that pins an angle, and a maximum speed if one is configured, for slot 1; the base
 * class makes the goals of the other slots.
 */
#include "support/AngleGoal.hh"

#include <cmath>

namespace testsupport {

AngleGoal::AngleGoal(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("AngleGoal", id, behaviorTreeId), d_angle(getConfParam<double>("/angle", 0)),
      d_maxSpeed(getConfParam<double>("/maxspeed", NAN)) {
  buildStepTree({2});
}

nalt::rf<nalt::StateNode> AngleGoal::generateGoal(unsigned step, unsigned slot) {
  if (slot != 1)
    return Behavior::generateGoal(step, slot);
  nalt::rf<nalt::StateNode> goal = new nalt::StateNode();
  nalt::rf<nalt::AndNode> conjunct = goal->addDisjunct()->addConjunct();
  conjunct->addVar("Angle", d_angle, d_angle);
  // Not-a-number stands for an absent /maxspeed, which leaves 0 usable as a configured speed.
  if (!std::isnan(d_maxSpeed))
    conjunct->addVar("MaxSpeed", d_maxSpeed, d_maxSpeed);
  return goal;
}

} // namespace testsupport
