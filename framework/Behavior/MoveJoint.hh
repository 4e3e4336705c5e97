#ifndef NALT_MOVEJOINT_HH
#define NALT_MOVEJOINT_HH

#include "Behavior/PrimitiveBehavior.hh"
#include "Types/Types.hh"

#include <string>

namespace nalt {

/// Commands its configured joint ("/joint": the joint number) at the speed its goal names in
/// "Speed" (radians per cycle), as it is.
class MoveJoint : public PrimitiveBehavior {
public:
  /// A "/joint" parameter that is missing, or that names no joint of the AgentModel's body, throws a
  /// NaltException (pointer).
  MoveJoint(std::string const& id, std::string const& behaviorTreeId);

  rf<StateNode> getCurrentState() override;
  ConfidenceInterval getCapability(rf<StateNode> state, rf<StateNode> goal) override;
  /// Fails, doing nothing, without a "Speed" in the goal.
  bool run() override;

  Types::Joint getJoint() const { return d_joint; }

private:
  Types::Joint d_joint;
};

/// Steers its configured joint toward the goal's "Angle" (radians): passes the speed that gets there
/// ("Speed", with "Joint") to the behaviour in its slot, such as a MoveJoint of the same joint.
/// "MaxSpeed" above 0 limits the speed to it; below 0 its magnitude in degrees is a gain. A goal
/// without "Angle" passes its "Speed" on; one without either holds the joint.
class MoveJointTo : public Behavior {
public:
  /// The same joint parameter, and errors, as MoveJoint.
  MoveJointTo(std::string const& id, std::string const& behaviorTreeId);

  rf<StateNode> generateGoal(unsigned step, unsigned slot) override;
  rf<StateNode> getCurrentState() override;
  /// Capable of every goal: (0.5, 0.2).
  ConfidenceInterval getCapability(rf<StateNode> state, rf<StateNode> goal) override;

  Types::Joint getJoint() const { return d_joint; }

private:
  Types::Joint d_joint;
};

} // namespace nalt

#endif
