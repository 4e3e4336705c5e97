#ifndef VORN_DRIBBLE_HH
#define VORN_DRIBBLE_HH

#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"

#include <Eigen/Core>
#include <string>

namespace vorn {

/// Carries the ball toward their goal by walking through it. Capable outside the set pieces while no
/// team-mate is the one to play the ball. Each cycle it aims at a point in front of their goal (off
/// the field's length axis by up to "/spread", 3 m, on the ball's side, more the farther the ball is
/// from their goal; 3 m in front of the goal centre when the ball is by their end line outside the
/// penalty area), bends that aim around the opponent nearest the agent among those within 1 m of the
/// lane from ball to aim, and gives its one slot, normally the gait-generator behaviour, "Type"
/// "Dribble" with "TargetPos" just behind the ball on the line to the aim (kept clear of the ball and
/// the goal posts; 2 m on through the ball when it is already lined up in front of the agent) and
/// "FaceDir" turning from the walk position to the aim as the ball comes within reach. Stateless.
class Dribble : public nalt::Behavior {
public:
  Dribble(std::string const& id, std::string const& behaviorTreeId);

  /// The same for every step and slot.
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;

  double getSpread() const { return d_spread; }

private:
  /// The local point to carry the ball to.
  Eigen::Vector3d aim(Eigen::Vector3d const& ball) const;

  double d_spread;
  SlotGoal d_out;
};

} // namespace vorn

#endif
