#ifndef VORN_JOINTTRAJECTORIES_HH
#define VORN_JOINTTRAJECTORIES_HH

#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"
#include "Types/Types.hh"

#include <array>
#include <cstddef>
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
/// from its configuration while every body shares the trees. A parent may give it more motions of the
/// body's configuration (addMotion) and choose which one a start plays (play).
///
/// A motion may name in "/benthold" and "/tuckedhold" (a body's own motion: its children of those
/// names) seconds for which it holds its first pose before it plays, in every round, where a parent
/// asks for it (holdFirstPose): a body bent or tucked far from that pose as the motion starts gets
/// there and settles before the motion moves on.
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

  /// Takes in the motion "/conf/motion" with this id from the body's configuration as one more that
  /// this behaviour can play, or else the parameters of the behaviour of that id in this tree (one
  /// shared by the bodies without their own), and returns its number for play(); 0, its own motion,
  /// when there is neither. Text that does not read throws as the constructor does.
  std::size_t addMotion(std::string const& id);
  /// Where addMotion reads the motion `id` for the tree `tree`: the body's own, else the tree's
  /// behaviour's parameters (holding "trajectories"); empty where there is neither.
  static std::string motionPath(std::string const& id, std::string const& tree);
  /// The number in `child` next to the key frames of the motion at `path` (as motionPath gives it);
  /// def where there is no such motion or child, or its text does not read.
  static double readBeside(std::string const& path, char const* child, double def);
  /// The number in `child` next to this behaviour's key frames: beside the body's own motion where it
  /// has one, else among the behaviour's parameters; def where there is none.
  double besideKeyFrames(char const* child, double def) const;
  /// Plays motion `number` (0: its own; others as addMotion numbered them; any other: its own). The
  /// key times count from the start of the step, so a parent chooses before the motion starts.
  void play(std::size_t number) { d_playing = number < d_motions.size() ? number : 0; }
  /// How long a motion holds its first pose before each round: not at all, its "benthold" or its
  /// "tuckedhold" seconds.
  enum class Hold { None, Bent, Tucked };
  /// Chooses the hold; before the motion starts, as play().
  void holdFirstPose(Hold hold) { d_hold = hold; }
  /// Seconds the playing motion now holds its first pose in each round.
  double firstHold() const;
  /// Seconds into the motion's key times this cycle (within its round, after the first pose's hold;
  /// 0 while it holds); meaningful once the motion has started.
  double motionTime() const;
  /// Plays on from `seconds` into the key times from this cycle, within the round playing now.
  void playFrom(double seconds);

  /// Calls `visit` with every JointTrajectories in the first slot of `parent`'s step tree.
  template <class Visit>
  static void forEachInFirstSlot(nalt::Behavior& parent, Visit visit) {
    for (nalt::rf<nalt::AST::Node> const& node : *parent.d_tree->getChild(0)->getChild(0)) {
      nalt::rf<nalt::BehaviorNode> child = nalt::rf_dynamic_cast<nalt::BehaviorNode>(node);
      if (!child)
        continue;
      nalt::rf<JointTrajectories> motion = nalt::rf_dynamic_cast<JointTrajectories>(child->d_behavior);
      if (motion)
        visit(*motion);
    }
  }

  Trajectories const& getTrajectories() const { return d_motions[d_playing].trajectories; }
  /// Seconds per round of a repeating motion, its first pose's hold included; 0 or less: played once.
  double getEndTime() const;
  /// This cycle's target angle (radians) and gain of a joint.
  double getAngle(unsigned joint) const { return d_angles[joint]; }
  double getGain(unsigned joint) const { return d_gains[joint]; }

private:
  /// The angle and gain of one joint's list at t seconds into the motion.
  void interpolate(unsigned joint, double t);

  struct Motion {
    Trajectories trajectories;
    /// Seconds per round of a repeating motion; 0 or less: played once, never committed.
    double endTime = -1;
    /// Seconds it may hold its first pose before each round, bent or tucked (Hold).
    double bentHold = 0;
    double tuckedHold = 0;
  };

  /// Reads the body's own motion at `path` (its "symmetric" and "trajectories").
  static Motion readOwn(std::string const& id, std::string const& path);

  /// Its own motion first, then those added.
  std::vector<Motion> d_motions;
  std::size_t d_playing = 0;
  Hold d_hold = Hold::None;
  std::array<double, s_joints> d_angles;
  std::array<double, s_joints> d_gains;
  std::vector<SlotGoal> d_goals;
  bool d_mirrored = false;
};

} // namespace vorn

#endif
