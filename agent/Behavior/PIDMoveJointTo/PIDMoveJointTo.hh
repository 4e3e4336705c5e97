#ifndef VORN_PIDMOVEJOINTTO_HH
#define VORN_PIDMOVEJOINTTO_HH

#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"
#include "Types/Types.hh"

#include <string>

namespace vorn {

/// Moves its joint ("/joint", 0 to 21) toward the goal's "Angle" (radians) at a speed proportional to
/// what is left to go, and passes that speed ("Speed", radians per cycle, with "Joint") to the
/// behaviour in its one slot, normally a MoveJoint of the same joint. The target is kept within
/// the joint's limits. The factor is the goal's "Gain", else "/gain" (0.25). "MaxSpeed" above 0
/// caps the speed; below 0 its magnitude in degrees multiplies it. A goal without "Angle" passes its
/// "Speed" on, and one with neither holds the joint. A speed that would not be a number is 0.
class PIDMoveJointTo : public nalt::Behavior {
public:
  /// A "/joint" parameter that is missing, is not a whole number from 0 to 21 or names a joint the
  /// body lacks throws a NaltException (pointer).
  PIDMoveJointTo(std::string const& id, std::string const& behaviorTreeId);
  ~PIDMoveJointTo() override;

  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;
  /// No state: an empty reference.
  nalt::rf<nalt::StateNode> getCurrentState() override;
  /// Capable of every goal: (0.5, 0.2).
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;

  nalt::Types::Joint getJoint() const { return d_joint; }
  double getGain() const { return d_gain; }

private:
  /// This cycle's speed for the goal given by the parent.
  double speed() const;

  double d_gain;
  nalt::Types::Joint d_joint;
  SlotGoal d_out;
};

} // namespace vorn

#endif
