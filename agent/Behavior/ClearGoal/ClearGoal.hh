#ifndef VORN_CLEARGOAL_HH
#define VORN_CLEARGOAL_HH

#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"

#include <Eigen/Core>
#include <string>

namespace vorn {

/// Sends the ball away from our goal. Capable when the ball will come to rest near our goal midpoint
/// (nearer than "/chargedist", 3 m, or within "/chargezone/@length" along x and "/chargezone/@width"
/// along y, 2.5 m each), its path does not pass the agent, and no team-mate is nearer its rest
/// point; in our goal kick only while "/takegoalkick" is 1 (the default). Its slots, normally the
/// gait-generator behaviour, get "Type" "Kick" with "TargetKickDir" toward a clearing point 10 m
/// beyond the ball, in the direction from the agent to the ball without its part toward our goal
/// line (toward their goal when that leaves nothing). The point is chosen on the first goal after a
/// (re)start and kept until reset.
class ClearGoal : public nalt::Behavior {
public:
  ClearGoal(std::string const& id, std::string const& behaviorTreeId);

  /// The same for every step and slot.
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
  /// Also forgets the clearing point.
  void reset() override;

  /// Field frame; z -1 while none is chosen.
  Eigen::Vector3d const& getClearingPoint() const { return d_clearingPoint; }

private:
  double d_chargeDist;
  double d_zoneLength;
  double d_zoneWidth;
  Eigen::Vector3d d_clearingPoint;
  bool d_takeGoalKick;
  SlotGoal d_out;
};

} // namespace vorn

#endif
