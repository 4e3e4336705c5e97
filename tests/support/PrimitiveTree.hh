#ifndef TESTS_SUPPORT_PRIMITIVETREE_HH
#define TESTS_SUPPORT_PRIMITIVETREE_HH

#include "Behavior/Behavior.hh"

#include <string>

namespace testsupport {

/// A root for trees of the joint behaviours, type name "AngleGoal": one step of two slots. Slot 0
/// gets an empty goal; slot 1 a goal with "Angle" from the parameter "/angle" and, when configured,
/// "MaxSpeed" from "/maxspeed" (radians).
class AngleGoal : public nalt::Behavior {
public:
  AngleGoal(std::string const& id, std::string const& behaviorTreeId);

  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;

private:
  double d_angle;
  double d_maxSpeed;
};

/// Registers with the BehaviorFactory singleton the framework's beam and joint behaviours ("Beam",
/// "BeamTo", "MoveJoint", "MoveJointTo") and "AngleGoal", the types of tests/data/behavior/primitives.xml.
void registerPrimitiveTreeBehaviors();

} // namespace testsupport

#endif
