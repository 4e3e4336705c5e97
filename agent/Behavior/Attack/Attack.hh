#ifndef VORN_ATTACK_HH
#define VORN_ATTACK_HH

#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"

#include <Eigen/Core>
#include <string>

namespace vorn {

/// The shot on goal. Capable outside the set pieces when no team-mate is the one to play the ball and
/// it will come to rest between "/attackrange/@min" (1.5 m) and "/attackrange/@max" (3.5 m) from their
/// goal midpoint, bounds included. Its one slot, normally the gait-generator behaviour, gets "Type"
/// "Kick" with "TargetKickDir" from the ball's rest point to the middle of the open part of the goal
/// mouth: the middle half of the mouth, or, with the opponent nearest the goal midpoint standing in
/// the shot's triangle, the middle half of the gap beside it nearer the ball (the one at their second
/// post on a tie).
///
/// With "/yield/@time" above 0 (seconds; 0 by default) it stands aside while an upright opponent is
/// within "/yield/@opponentdist" (0.6 m) of the ball's rest point and nearer it by "/yield/@margin"
/// (0.3 m) than the agent, itself within "/yield/@within" (2 m): two players meeting at the ball
/// collide and fall. After standing aside that long without the opponent playing the ball away it
/// goes in all the same, until the agent is the nearer again; the time counts on while the agent
/// holds its place farther off.
///
/// With "/lane/@length" above 0 (metres; 0 by default) a ball resting farther than "/lane/@from" (6 m)
/// from their goal midpoint is kicked past the upright opponents in its way: the first of the
/// directions turned 0, 15, -15, 30 and -30 degrees from the shot that keeps every such opponent
/// "/lane/@clearance" (0.8 m) off its first "length" metres, else the one that keeps them farthest off.
///
/// With "/facing/@tolerance" above 0 (degrees; 0 by default) the shot takes the way the agent already
/// faces, or the nearest to it, among the directions within "tolerance" of the aimed one; within
/// "/lane/@from" of their goal the shot goes at the aimed point all the same.
///
/// With "/shot/@reach" above 0 (metres; 0 by default) it shoots only from within that distance of their
/// goal midpoint: a shot from farther stops in front of the goal line, at their keeper's feet. From
/// farther, where a kick of "/shot/@kick" (4 m) can leave the ball "/shot/@setup" (3 m) from their goal
/// midpoint, it kicks the ball there instead: of the two such points the one nearer the middle of the
/// field's width, or, when both are about as near (within 20 degrees seen from the goal), the one the
/// agent faces more. For a ball resting where it was a moment ago the choice between shot and set-up
/// stands within 0.2 m of the reach. The body's own numbers stand in "/conf/motion" with the behaviour's id.
class Attack : public nalt::Behavior {
public:
  Attack(std::string const& id, std::string const& behaviorTreeId);

  /// The same for every step and slot.
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;

  /// The two ends of the segment to aim into, local and flat.
  void determineTarget(Eigen::Vector3d& first, Eigen::Vector3d& second) const;

  double getRangeMin() const { return d_rangeMin; }
  double getRangeMax() const { return d_rangeMax; }

private:
  /// The shot's direction turned past the opponents in its first metres (local, flat, unit).
  Eigen::Vector3d pastBlockers(Eigen::Vector3d const& rest, Eigen::Vector3d const& shot,
                               Eigen::Vector3d const& preferred) const;
  /// The direction nearest the agent's facing among those that serve the shot (local, flat, unit).
  Eigen::Vector3d nearFacing(Eigen::Vector3d const& rest, Eigen::Vector3d const& shot) const;
  /// Where the kick leaves the ball within "/shot/@setup" of their goal when the ball is out of the
  /// shot's reach but within a kick of that (local, flat, unit); false otherwise.
  bool setUp(Eigen::Vector3d const& rest, Eigen::Vector3d& dir);
  /// The parameter at path: the body's own (d_own) where it has it, else the tree's.
  template <typename T>
  T param(std::string const& path, T def) const;
  /// An upright opponent is about to play the ball, nearer it than the agent by the margin. While
  /// the agent already stands aside (counting), the one it waits for keeps counting a little
  /// farther off and unseen.
  bool opponentAtBall(Eigen::Vector3d const& rest, bool counting) const;

  std::string d_own;
  double d_rangeMin;
  double d_rangeMax;
  double d_yieldTime;
  double d_yieldOpponentDist;
  double d_yieldMargin;
  double d_yieldWithin;
  double d_laneLength;
  double d_laneClearance;
  double d_laneFrom;
  double d_facingTolerance;
  double d_shotReach;
  double d_setupDist;
  double d_kickLength;
  /// When the agent began to stand aside; negative while it does not.
  double d_yieldingSince = -1;
  /// When the capability was last asked: a pause longer than a moment starts the count anew.
  double d_lastAsked = -1;
  /// The last choice between shot and set-up: when, for which rest point (field frame), which.
  double d_setupAt = -1;
  Eigen::Vector3d d_setupRest = Eigen::Vector3d::Zero();
  bool d_settingUp = false;
  SlotGoal d_out;
};

} // namespace vorn

#endif
