#ifndef VORN_BLOCK_HH
#define VORN_BLOCK_HH

#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"

#include <Eigen/Core>
#include <string>

namespace vorn {

/// Stands in the way of the opponent holding the ball: walks to the point, nearest the agent, of the
/// 40 m line from the ball along which that opponent faces (kept 1 m inside the field), so a kick or
/// dribble that way runs into the agent. Its one slot, normally the gait-generator behaviour, gets
/// "Type" "Walk", "TargetPos" the block point and "FaceDir" a point that slides from the block point
/// (1 m or more away) to the ball (standing on it).
///
/// Capable only when an opponent holds the ball, stands no farther from the agent than the ball, faces
/// a known way, and the block point is nearer the ball than "/maxballdist" (6 m) and nearer the agent
/// than the ball is.
class Block : public nalt::Behavior {
public:
  Block(std::string const& id, std::string const& behaviorTreeId);

  /// The same for every step and slot: the block point of the latest update.
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;
  /// The verdict of the latest update.
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
  /// Finds the block point and decides. Leaves the update time unstamped, so the engine asks again
  /// every time it offers the skill a goal.
  void update() override;

  double getMaxBallDist() const { return d_maxBallDist; }
  /// Local, z 0.
  Eigen::Vector3d const& getBlockPoint() const { return d_blockPoint; }

private:
  /// Whether the opponent holding the ball can be blocked; the block point when it can be found.
  bool decide();

  double d_maxBallDist;
  bool d_capable = false;
  Eigen::Vector3d d_blockPoint = Eigen::Vector3d::Zero();
  SlotGoal d_out;
};

} // namespace vorn

#endif
