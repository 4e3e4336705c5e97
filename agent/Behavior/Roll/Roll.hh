#ifndef VORN_ROLL_HH
#define VORN_ROLL_HH

#include "Behavior/Behavior.hh"

#include <string>

namespace vorn {

class JointTrajectories;

/// Rolls the robot off its side, from where it gets up: the motion is the behaviour configured in
/// its one slot (a JointTrajectories), written for lying on the right side; lying on the left side
/// the motion plays mirrored, chosen as each round of it starts. Capable while lying on a side
/// (GetUp::posture), except before kick-off. A motion that gives "fallingup" (a child next to its key
/// frames) starts while the body still falls onto a side, once its up axis points less than that far
/// up (GetUp::fallingOntoSide): its key times count from there. A front get-up that follows it
/// finishes its rise (GetUp::frontStart).
class Roll : public nalt::Behavior {
public:
  Roll(std::string const& id, std::string const& behaviorTreeId);
  ~Roll() override;

  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
  bool achieveGoal() override;
  void constructed() override;

private:
  /// The motions in the slot that can play mirrored.
  void mirror(bool mirrored);

  /// The up axis below which a fall onto a side starts the motion; 0: only once lying.
  double d_fallingUp = 0;
};

} // namespace vorn

#endif
