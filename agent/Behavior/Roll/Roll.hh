#ifndef VORN_ROLL_HH
#define VORN_ROLL_HH

#include "Behavior/Behavior.hh"

#include <cmath>
#include <cstddef>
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
///
/// "/foldedmotion" names a motion of the body's configuration (or a behaviour of the tree) for a round
/// that starts with the knees folded: one with a child "foldedknees" (degrees) plays in place of the
/// slot's where the knees are bent further than that (GetUp::kneeAngle) as the round starts. Its own
/// "flatat" and "flatup" beside it, if any, bound it as above; "fallingup" stays the slot's motion's.
/// A body without that motion, or one naming no angle, always plays the slot's.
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

  /// When and how far up on its back a motion has missed its sit-up (Roll's "flatat", "flatup"); not a
  /// number: never.
  struct Flat {
    double at = NAN;
    double up = NAN;
  };
  /// Throws std::runtime_error where the numbers are out of range or one is missing.
  void checkFlat(Flat const& flat) const;

  /// The up axis below which a fall onto a side starts the motion; 0: only once lying.
  double d_fallingUp = 0;
  /// The slot's motion's and the one from folded knees' bounds for lying flat on the back.
  Flat d_flat[2];
  /// The number the slot's motion gave the motion from folded knees (0: none), the knee angle below
  /// which a round plays it (not a number: never), and whether this round does.
  std::size_t d_foldedMotion = 0;
  double d_foldedKnees = NAN;
  bool d_playingFolded = false;
};

} // namespace vorn

#endif
