#ifndef VORN_ROLL_HH
#define VORN_ROLL_HH

#include "Behavior/Behavior.hh"

#include <cmath>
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
///
/// A motion that gives "flatat" and "flatup" beside its key frames (seconds into its key times, and a
/// forward axis from 0.5 to 1) lets go once the body lies on its back with the forward axis more than
/// "flatup" up, "flatat" seconds or more into the round: a motion that sits up from the back and
/// stands has missed its sit-up there, or sat back from its stand, and the back get-up takes over at
/// once instead of the motion playing on over a body lying flat. Numbers out of those ranges are an error at
/// start-up; without them it never lets go early.
class Roll : public nalt::Behavior {
public:
  Roll(std::string const& id, std::string const& behaviorTreeId);
  ~Roll() override;

  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
  bool achieveGoal() override;
  void constructed() override;
  /// Lets go of a motion that has left the body flat on its back.
  void update() override;

private:
  /// The motions in the slot that can play mirrored.
  void mirror(bool mirrored);

  /// Whether the running motion has left the body lying on its back past "flatat".
  bool flatOnBack();

  /// The up axis below which a fall onto a side starts the motion; 0: only once lying.
  double d_fallingUp = 0;
  /// Seconds into the key times from which, and the forward axis above which, the body lies flat on
  /// its back; not a number: never.
  double d_flatAt = NAN;
  double d_flatUp = NAN;
};

} // namespace vorn

#endif
