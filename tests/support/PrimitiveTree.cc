/*
 * Supplies a small root behaviour whose goal comes from configuration, and registers it with the
 * framework behaviours under the type names a tree description uses. The factory then creates them
 * by name, so registration must come before such a tree is built.
 */
#include "support/PrimitiveTree.hh"

#include "Behavior/Beam.hh"
#include "Behavior/MoveJoint.hh"
#include "BehaviorFactory/BehaviorFactory.hh"

#include <cmath>

namespace testsupport {

// Not-a-number stands for a speed that was not configured; generateGoal() then leaves "MaxSpeed"
// out instead of passing on a made-up limit.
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
  if (!std::isnan(d_maxSpeed))
    conjunct->addVar("MaxSpeed", d_maxSpeed, d_maxSpeed);
  return goal;
}

void registerPrimitiveTreeBehaviors() {
  nalt::BehaviorFactory& factory = nalt::SBehaviorFactory::getInstance();
  factory.registerCreator("Beam", &nalt::createBehavior<nalt::Beam>);
  factory.registerCreator("BeamTo", &nalt::createBehavior<nalt::BeamTo>);
  factory.registerCreator("MoveJoint", &nalt::createBehavior<nalt::MoveJoint>);
  factory.registerCreator("MoveJointTo", &nalt::createBehavior<nalt::MoveJointTo>);
  factory.registerCreator("AngleGoal", &nalt::createBehavior<AngleGoal>);
}

} // namespace testsupport
