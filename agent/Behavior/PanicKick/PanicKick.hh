#ifndef VORN_PANICKICK_HH
#define VORN_PANICKICK_HH

#include "Behavior/Behavior.hh"

#include <Eigen/Core>
#include <string>

namespace vorn {

/// Lets its child (a kick) clear the ball at once when an opponent is right at it: capable when the
/// ball is within "/distance/@max" (0.35 m) of the agent and the nearest opponent within the same
/// distance of the ball, away from the opponents' goal (3 m or more from it) and with the ball not
/// on the side of the agent where its own goal lies. Never in either kick-off, nor in the opponents'
/// free, goal or corner kicks. The child gets the empty goal.
class PanicKick : public nalt::Behavior {
public:
  PanicKick(std::string const& id, std::string const& behaviorTreeId);
  ~PanicKick() override;

  /// The rule above; draws the ball's reach and the opponent (debugger on) when capable.
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;

  double getMaxDistance() const { return d_maxDistance; }
  /// Field position of the opponent that made the last capable query panic.
  Eigen::Vector3d const& getOpponentPosition() const { return d_opponent; }

private:
  double d_maxDistance;
  Eigen::Vector3d d_opponent;
};

} // namespace vorn

#endif
