#ifndef VORN_SQUAT_HH
#define VORN_SQUAT_HH

#include "Behavior/Behavior.hh"

#include <Eigen/Core>
#include <string>

namespace vorn {

/// A reflex against a ball rolling past: capable when the ball, now level with or in front of the
/// robot, will come to rest at least 0.2 m behind it, its path passes 0.2 m to 0.4 m from the robot,
/// and only the foot on the other side of the path carries weight; never in the set-piece and
/// kick-off play modes. The motion is the behaviour configured in its one slot. While the debugger
/// is on, a capable Squat draws the circle "Squat" at the path's nearest point.
class Squat : public nalt::Behavior {
public:
  Squat(std::string const& id, std::string const& behaviorTreeId);
  ~Squat() override;

  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;

  /// The ball test alone, in the agent-local frame with z 0: a ball at `ball` rolling to rest at
  /// `rest` passes close beside the robot on the side away from its loaded foot (foot forces as the
  /// body senses them). `closest` receives the path's point nearest to the robot once it is known.
  static bool ballPassesBeside(Eigen::Vector3d const& ball, Eigen::Vector3d const& rest,
                               Eigen::Vector3d const& footForceLeft, Eigen::Vector3d const& footForceRight,
                               Eigen::Vector3d& closest);
};

} // namespace vorn

#endif
