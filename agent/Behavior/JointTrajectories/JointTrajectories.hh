#ifndef VORN_JOINTTRAJECTORIES_HH
#define VORN_JOINTTRAJECTORIES_HH

#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"
#include "Types/Types.hh"

#include <array>
#include <string>
#include <vector>

namespace vorn {

/// Plays back a motion given as key points per joint (the get-up motions, for instance): each cycle
/// it interpolates every joint's target angle and gain and gives them ("Angle", "Gain") to the joint
/// behaviour in that joint's slot (one step, slot i for joint i).
///
/// Parameters: "/trajectories", the key points (required), and "/symmetric" (nonzero: every key
/// point is also given, mirrored, to the joint's dual on the other side). The text is a list of
/// entries "JOINT: TIME ANGLE[:GAIN], ...;" with the time in seconds from the start of the motion,
/// the angle in degrees and the gain 0.1 when not given; the entry "22: ENDTIME;" makes the motion
/// repeat every ENDTIME seconds and keeps the behaviour committed until one round has been played.
/// A configuration holding "/conf/motion" with this behaviour's id (its children "symmetric" and
/// "trajectories" as above) plays that motion instead: a body that needs a motion of its own gets it
/// from its configuration while every body shares the trees.
class JointTrajectories : public nalt::Behavior {
public:
  struct KeyPoint {
    /// Seconds since the start of the behaviour's step.
    double time;
    /// Radians.
    double angle;
    double gain;
  };

  static unsigned const s_joints = nalt::Types::NJOINTS;
  /// The joint number of the entry that gives the end time.
  static unsigned const s_endTimeEntry = s_joints;

  typedef std::array<std::vector<KeyPoint>, s_joints> Trajectories;

  /// A missing "/trajectories" or a text that does not read throws std::runtime_error.
  JointTrajectories(std::string const& id, std::string const& behaviorTreeId);
  ~JointTrajectories() override;

  /// Works out this cycle's angle and gain of every joint.
  void preGenerateGoal(unsigned step) override;
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;
  /// Committed while the first round of a repeating motion plays.
  void update() override;

  /// The joint that mirrors `joint` on the other side of the body and the sign its angle takes there;
  /// dual 22 (none) and sign +1 for the head and every other number.
  static void getDualJoint(unsigned joint, unsigned& dual, double& sign);

  /// Reads a key-point text into one list per joint (appended in the order read, mirrored points
  /// included when `symmetric`) and the end time (left as it is without an end-time entry). Throws
  /// std::runtime_error, whose text quotes the whole text, at the first thing that does not read: a
  /// character out of place, a number, a joint number above 22, or a key point earlier than the
  /// one before it in its joint's list.
  static void parse(std::string const& text, bool symmetric, Trajectories& trajectories, double& endTime);

  /// Plays the motion mirrored (every joint takes its dual's key points, turned by the dual's sign)
  /// or as written: a side get-up written for one side serves the other.
  void setMirrored(bool mirrored) { d_mirrored = mirrored; }
  bool isMirrored() const { return d_mirrored; }

  Trajectories const& getTrajectories() const { return d_trajectories; }
  double getEndTime() const { return d_endTime; }
  /// This cycle's target angle (radians) and gain of a joint.
  double getAngle(unsigned joint) const { return d_angles[joint]; }
  double getGain(unsigned joint) const { return d_gains[joint]; }

private:
  /// The angle and gain of one joint's list at t seconds into the motion.
  void interpolate(unsigned joint, double t);

  Trajectories d_trajectories;
  std::array<double, s_joints> d_angles;
  std::array<double, s_joints> d_gains;
  /// Seconds per round of a repeating motion; 0 or less: played once, never committed.
  double d_endTime;
  std::vector<SlotGoal> d_goals;
  bool d_mirrored = false;
};

} // namespace vorn

#endif
