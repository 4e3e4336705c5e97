#ifndef VORN_STANDUPFRONT_HH
#define VORN_STANDUPFRONT_HH

#include "Behavior/Behavior.hh"

#include <cmath>
#include <cstddef>
#include <map>
#include <string>

namespace vorn {

/// Gets the robot up when it lies face down: the motion is the behaviour configured in its one slot
/// (a JointTrajectories). It is capable while lying face down (GetUp::posture), except before kick-off, and
/// stays committed to a running get-up until the robot has turned over on its back (forward axis more than
/// 0.9 up), 7 s have passed, or the game stops for a goal or before kick-off.
///
/// The same motion finishes the rise the back get-up's fold or the roll handed over, and plays again
/// where a front get-up left the robot lying (GetUp::frontStart). A body that needs another one after a
/// fall has it in its configuration as "/conf/motion" with the id given in the parameter "/fallmotion"
/// (bodies without one: the tree's behaviour of that id, where it has one): a get-up that starts
/// from a fall plays that one. Likewise "/foldmotion" names the one played from
/// the back get-up's fold, and "/tuckedfoldmotion" the one played from a fold whose back round began
/// with the knees tucked (GetUp::backRoundTucked), as after a fall onto the back with them folded
/// (bodies without it: the one from the fold). Without them, every start plays the slot's motion.
/// "/fastfoldmotion" names one played in place of the one from the fold (not the tucked fold's) where
/// the body turns faster than its child "fastfold" (degrees a second) as the front get-up starts: a
/// fold pushed over by a robot lying beside comes over faster, and goes over the head or lands head
/// down with the motion that stands the others.
///
/// A body's motion after a fall with a child "settle" (seconds) holds that get-up back until the body
/// rests face down (GetUp::restingOnFront), at most that long from the first moment it counts as
/// lying: a slow lean past 37 degrees counts as lying before the body has landed, and a motion timed
/// from the landing goes wrong started there. Without it the get-up starts at once. One with a child
/// "bentknees" (degrees) serves only falls with the knees straighter than that (GetUp::kneeAngle):
/// from a fall with them bent further the slot's motion plays; one with "straightknees" (degrees) serves
/// only falls with the knees bent further than that. One with a child "again" (1) also serves a try
/// again (GetUp::FrontStart::Again) with the knees it serves right after a try from the back get-up's
/// fold (FromBack, or Again with the knees it does not serve): that try fell forward and left the body
/// lying with the knees bent, where the slot's motion fails round after round.
///
/// "/kneelmotion" names a motion for a fall onto the knees: one with a child "foldedknees" (degrees)
/// plays after a fall with the knees bent further than that (the robot kneels face down, where the
/// motions after a fall tip it over its head), in place of the motion after a fall; also a try again
/// with the knees so folded that would get the slot's motion (not one the motion after a fall serves,
/// "again"). A body with a motion after a fall of its own keeps that one unless it has a motion from
/// the knees of its own too; without "foldedknees" it never plays after a fall. One with a child
/// "rolledknees" (degrees) plays where the roll handed over (FromRoll) and its last round began with the
/// knees bent further than that (GetUp::rollKnees); without it the roll's hand-over gets the slot's.
/// One with a child "rollbentknees" (degrees) also plays there where the knees are bent further than
/// that as the front get-up starts: the roll leaves them straight, bent again the body came over onto
/// its front still turning while another behaviour held them, hips above the head. One with a child
/// "uprightfall" (the up axis's upward component, GetUp::upAxisUp) also plays after a fall where the
/// torso is still more upright than that as the get-up starts, whatever the knees: from straight legs
/// such a start comes a cycle early, still turning fast, and the slot's motion goes over the head from
/// it; from the gait's stance the motion after a fall sometimes leaves it lying. A try of it that plays
/// through with the body still face down ends its round, and it plays again in a round of its own (once:
/// a replay that fails plays on). One with children "failedat" (seconds into its key times) and
/// "failedup" (the up axis's upward component) ends such a try sooner: where the body lies turning
/// slower than "/stillrate" with the up axis below "failedup" as the motion passes "failedat" (looked
/// at that once); that replay is the motion from the knees even where the body lies a little head down,
/// is not ended early, and once played through with the body face down plays again (once).
///
/// "/headdownmotion" names a motion for a body lying head down (hips above the head, as a front try
/// that fell forward leaves it): one with a child "headdown" (the up axis's upward component) plays
/// after a fall or a try again where the up axis points further down than that as the get-up starts,
/// before every other choice. Without it, or without "headdown", those starts choose as above. One
/// with a child "afterroll" (1) also plays where the roll handed over so head down and the motion from
/// the knees would play there (its "rolledknees" or "rollbentknees").
///
/// A motion with a child "headdownat" (seconds into its key times) ends its round once it has played
/// that far and the body lies head down past that bound, turning slower than "/stillrate" degrees a
/// second (30 without it) for "/stillfor" seconds (0 without it): such a try has failed, and the rest of
/// its stand would play over the body lying there; the next round, the motion for lying head down,
/// starts at once. Without "headdownat" (or "headdown") the round plays out.
class StandUpFront : public nalt::Behavior {
public:
  StandUpFront(std::string const& id, std::string const& behaviorTreeId);
  ~StandUpFront() override;

  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
  /// Takes the motions after a fall and after the fold into the slot's motions.
  void constructed() override;
  void update() override;
  /// Chooses the motion as a get-up starts and keeps it while it plays on.
  bool achieveGoal() override;

private:
  /// Adds the body's motion named by the parameter `param` to the slot's motion: its number there
  /// (JointTrajectories::addMotion), 0 where there is none.
  std::size_t addMotion(std::string const& param);
  /// The path of the motion the parameter `param` names (JointTrajectories::motionPath), where its
  /// children beside the key frames are read.
  std::string motionPath(std::string const& param);
  /// Whether a get-up after a fall that could start now (the body `lying` face down) waits for the
  /// body to come to rest.
  bool settling(bool lying);
  /// Whether this round's motion has played past its "headdownat" and the body has lain head down and
  /// still for "/stillfor" seconds.
  bool lyingHeadDown();
  /// Whether this round's motion from the knees, not itself a replay, has played through once with the
  /// body still face down, or the body lay still with the up axis below its "failedup" as the motion
  /// played past its "failedat".
  bool kneelTryFailed();

  /// The numbers the slot's motion gave the motions after a fall and after the back get-up's fold;
  /// 0: none, its own motion serves that start.
  std::size_t d_fallMotion = 0;
  std::size_t d_foldMotion = 0;
  /// The number of the motion after a fold that began with the knees tucked; 0: none.
  std::size_t d_tuckedFoldMotion = 0;
  /// The number of the motion after a fold that comes over fast, and the turn rate, radians a second,
  /// above which it plays; 0 and not a number: none.
  std::size_t d_fastFoldMotion = 0;
  double d_fastFold = NAN;
  /// The number of the motion after a fall onto the knees; 0: none.
  std::size_t d_kneelMotion = 0;
  /// The number of the motion for lying head down; 0: none.
  std::size_t d_headDownMotion = 0;
  /// The longest wait for the body to rest after a fall (0: none), and since when it has waited
  /// (not a number: not waiting).
  double d_settle = 0;
  double d_waitingSince;
  /// The knee angle, degrees, below which a fall gets the slot's motion; not a number: none.
  double d_bentKnees;
  /// The knee angle, degrees, above which a fall gets the slot's motion; not a number: none.
  double d_straightKnees;
  /// The knee angle, degrees, below which a fall gets the motion from the knees; not a number: none.
  double d_foldedKnees;
  /// The knee angle, degrees, as the roll began, below which its hand-over gets the motion from the
  /// knees; not a number: none.
  double d_rolledKnees;
  /// The knee angle, degrees, as the front get-up starts after the roll, below which it gets the
  /// motion from the knees; not a number: none.
  double d_rollBentKnees;
  /// The up axis's upward component as a get-up after a fall starts above which it gets the motion
  /// from the knees; not a number: none.
  double d_uprightFall;
  /// The up axis's upward component as a fall's or a try again's get-up starts below which it gets the
  /// motion for lying head down; not a number: none.
  double d_headDown;
  /// Seconds into each motion's key times (by number; not a number: never) after which a body lying
  /// head down and still ends the round, and the playing round's.
  std::map<std::size_t, double> d_headDownAt;
  double d_roundHeadDownAt = NAN;
  /// The slot motion's time for that in a round begun after the roll alone (not a number: none).
  double d_rollHeadDownAt = NAN;
  /// Seconds into the motion from the knees after which a body lying with the up axis's upward
  /// component below the bound, turning slower than the still rate, has failed that try; not a number:
  /// none (the try fails only once played through).
  double d_kneelFailedAt;
  double d_kneelFailedUp;
  /// Whether the playing round has looked at the body at that time, and whether it ended the try there.
  bool d_kneelLooked = false;
  bool d_kneelEndedEarly = false;
  /// Whether the playing round plays the motion from the knees, and whether it replays a failed try.
  bool d_roundKneel = false;
  bool d_kneelReplay = false;
  /// Below this turn rate, radians a second, the body lies still; for how long, seconds; and since when
  /// it has (not a number: not lying so).
  double d_stillRate = 0;
  double d_stillFor = 0;
  double d_lyingStillSince;
  /// Whether the motion after a fall also serves a try again with the knees it serves, right after a
  /// try from the back get-up's fold.
  bool d_againAfterFall = false;
  /// Whether the motion for lying head down also serves the roll's hand-over where the motion from the
  /// knees would.
  bool d_headDownAfterRoll = false;
  /// Whether the last get-up started from the back get-up's fold.
  bool d_afterFold = false;
};

} // namespace vorn

#endif
