#ifndef VORN_DRIBBLEOPPONENT_HH
#define VORN_DRIBBLEOPPONENT_HH

#include "ApproachWalk/ApproachWalk.hh"
#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"

#include <Eigen/Core>
#include <string>

namespace vorn {

/// Dribbles the ball past opponents toward their goal. Capable outside the set pieces while no
/// team-mate is the one to play the ball, unless an opponent stands within "/minoppdist" (0.6 m) of
/// the ball on its goal side (always when the ball will rest within 1.5 m of their goal midpoint).
///
/// Each cycle it picks a target by the first of four rules that applies:
///   from the posts:  the ball by their corner flag: toward our corner flag on the other side;
///   through ball:    (on with "/enabletb", the ball in their half) the point "/tbrange" (2 m) beyond
///                    the ball's rest point, when no opponent is within "/tbminoppdist" (0.5 m) of
///                    that step, it lies in the field, ahead of the ball and inside the gate of their
///                    goal; while the agent already faces through the gate, its own place;
///   to goal:         within "/togoaldist" (6 m) of their end line or 1 m of a side line: their goal;
///   past opponents:  2 m beyond the opponent ahead of the ball nearest it, halfway to the side line
///                    it is passed on; their goal when no opponent is ahead.
/// The target is kept 1 m inside the field. Then it walks behind the ball on the line to the target by
/// the approach walk (speed from "/minspeed", 0.9, up to "/maxspeed", 1, within "/brakedist", 0.5 m;
/// turning to face the target from "/startturnatdist", 0.5 m, to "/fullyturnbydist", 0 m), or
/// straight on through a ball lined up in front of it. With "/enablebackwards" (off by default) a
/// target behind the agent is dribbled to walking backward. Its one slot, a walking behaviour, gets
/// the walk-direction goal "Dir", "Pos" (the same point), "FaceDir" and "Speed".
class DribbleOpponent : public nalt::Behavior {
public:
  /// A "/minspeed" outside [0, 1], "/fullyturnbydist" not below "/startturnatdist" or a "/brakedist"
  /// not above 0: std::runtime_error naming the parameter.
  DribbleOpponent(std::string const& id, std::string const& behaviorTreeId);

  /// The same for every step and slot.
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;

  // The target rules: each writes the local target and whether to turn to it before dribbling, and
  // tells whether it chose.
  bool checkFromPosts(Eigen::Vector3d& target, bool& turnFirst);
  bool checkThroughBall(Eigen::Vector3d& target, bool& turnFirst);
  bool checkToGoal(Eigen::Vector3d& target, bool& turnFirst);
  bool checkAvoidOpponent(Eigen::Vector3d& target, bool& turnFirst);

  ApproachWalk const& getWalk() const { return d_walk; }
  double getMaxSpeed() const { return d_maxSpeed; }

private:
  double d_minOppDist;
  double d_tbRange;
  double d_tbMinOppDist;
  double d_toGoalDist;
  bool d_enableTb;
  bool d_enableBackwards;
  double d_maxSpeed;
  ApproachWalk d_walk;
  SlotGoal d_out;
};

} // namespace vorn

#endif
