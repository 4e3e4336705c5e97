#ifndef VORN_STANDUPBACK_HH
#define VORN_STANDUPBACK_HH

#include "Behavior/Behavior.hh"

#include <cmath>
#include <cstddef>
#include <string>

namespace vorn {

/// Gets the robot up when it lies on its back: the motion is the behaviour configured in its one slot
/// (a JointTrajectories). It is capable while lying on the back (GetUp::posture), except before kick-off, and
/// stays committed to a running get-up until the robot has turned over face down (forward axis more than 0.98
/// down), 7 s have passed, or the game stops for a goal or before kick-off. Where it turned face down,
/// the front get-up that follows finishes the rise (GetUp::frontStart).
///
/// Where the knees are bent (their mean below "/bentknees" degrees) as a get-up starts, as after a fall
/// from the gait's stance, the motion holds its first pose first for the seconds it gives
/// (JointTrajectories::holdFirstPose); where they are tucked (below "/tuckedknees"), as after a front
/// get-up that fell back, for its tucked hold: swung straight into the sit-up from there the body does
/// not fold over its legs. Without the parameters it never holds. A "bentknees" the motion gives beside
/// its key frames (a body's own motion, else the motion's parameters) takes the place of "/bentknees".
/// After such a hold the motion "/heldmotion" names plays instead (JointTrajectories::addMotion), where
/// the body's configuration has it as it has the slot's (both its own, or neither: a body with a back
/// motion of its own does not take the tree's), with its own holds; within a second of a front try
/// (GetUp::frontStart gives Again: the body came over from the front) the one "/tumbledmotion" names,
/// where the body has it so; after any other tucked hold (a fall onto the back with the knees folded)
/// the one "/tuckedmotion" names, likewise.
///
/// The motion may give beside its key frames (a body's own motion, else the behaviour's parameters)
/// "stallat", "stallup" and "stallfrom": where the torso's up axis points less than "stallup" up
/// "stallat" seconds into the motion's key times, the sit-up has stalled, and the motion plays on from
/// "stallfrom" seconds (once a get-up) instead of waiting for the body to fall back and the round to
/// end; only where the knees were straight as the get-up started (no hold). Without them it never does.
///
/// A fold that came over the hips (the forward axis pointing down) but sat back, its forward axis again
/// more than "/satback" up (from 0 to 1; anything else throws std::runtime_error) with its up axis
/// pointing up (not tipped on over the head), lies as a get-up
/// starts: a new round starts at once, the knees deciding anew, rather than the rest of the motion playing
/// over a body on its back (next to another robot a fold sits back round after round). Without it the
/// round plays out.
class StandUpBack : public nalt::Behavior {
public:
  StandUpBack(std::string const& id, std::string const& behaviorTreeId);
  ~StandUpBack() override;

  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
  void constructed() override;
  void update() override;
  /// Plays the motion; the front get-up that follows its fold knows it from this.
  bool achieveGoal() override;

private:
  /// Plays the motion on from "stallfrom" where the sit-up has stalled.
  void pushAgainIfStalled();
  /// Whether this round's fold has sat back: the torso came over the hips (forward axis pointing down)
  /// and has gone back until its forward axis points more than "/satback" up, its up axis up.
  bool satBack();

  /// Degrees, as GetUp::kneeAngle gives them; not a number: never.
  double d_bentKnees = NAN;
  double d_tuckedKnees = NAN;
  /// The forward axis (field z) above which a fold that came over has sat back; not a number: never.
  double d_satBack = NAN;
  /// The motion's stall check, read beside its key frames: seconds into its key times, the up axis
  /// (field z of the torso's) and the seconds it plays on from; not a number: never.
  double d_stallAt = NAN;
  double d_stallUp = NAN;
  double d_stallFrom = NAN;
  /// The motion played after a hold (JointTrajectories::play); 0: the slot's own.
  std::size_t d_heldMotion = 0;
  /// The motion played after a hold right after a front try; 0: as after any other hold.
  std::size_t d_tumbledMotion = 0;
  /// The motion played after a tucked hold other than right after a front try; 0: the held one.
  std::size_t d_tuckedMotion = 0;
  /// Whether this get-up has checked for a stall already.
  bool d_stallChecked = false;
  /// Whether the torso came over the hips in this round.
  bool d_cameOver = false;
};

} // namespace vorn

#endif
