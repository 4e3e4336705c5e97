#ifndef VORN_INTERCEPTBALL_HH
#define VORN_INTERCEPTBALL_HH

#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"

#include <Eigen/Core>
#include <string>

namespace vorn {

/// Steps into the path of a rolling ball that passes close by. Capable when the point of the ball's
/// path (from where it is to where it will rest) nearest the agent lies strictly between those two
/// and nearer the agent than "/distance" (0.5 m). Its one slot, a walking behaviour, gets a
/// walk-direction goal: "Pos" and "Dir" that point, "FaceDir" straight ahead, "Speed" 1.
class InterceptBall : public nalt::Behavior {
public:
  InterceptBall(std::string const& id, std::string const& behaviorTreeId);

  /// The same for every step and slot, from the point of the latest capability test.
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;
  /// Also keeps the interception point (left as it was while the ball is at rest).
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;

  double getDistance() const { return d_distance; }
  /// Local.
  Eigen::Vector3d const& getInterceptionPoint() const { return d_point; }

private:
  Eigen::Vector3d d_point = Eigen::Vector3d::Zero();
  double d_distance;
  SlotGoal d_out;
};

} // namespace vorn

#endif
