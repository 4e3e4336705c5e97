#ifndef VORN_ELASTICFORMATION_HH
#define VORN_ELASTICFORMATION_HH

#include "Formation/AttractedFormation.hh"

namespace vorn {

/// The attraction step toward a point that slides with the ball's x: from the defensive point
/// ("/defensive/@x", "@y") with the ball at x = -6 to the neutral one ("/neutral/...") at 0.2 and the
/// aggressive one ("/aggressive/...") at 3, never past the two ends (0 when absent). The player faces
/// the ball.
class ElasticFormation : public AttractedFormation {
public:
  explicit ElasticFormation(std::string const& id);

  /// z = 0.
  Eigen::Vector3d getPositionGlobal() const override;
  Eigen::Vector3d getPositionLocal() const override { return toLocalFlat(getPositionGlobal()); }
  Eigen::Vector3d getFaceDirectionLocal() const override { return ballLocalFlat(); }
  /// Except in KICKOFF_THEM.
  bool applicable() const override { return playMode() != nalt::Types::KICKOFF_THEM; }

  /// The formation point for the ball at x, before the attraction step.
  Eigen::Vector3d elasticPoint(double ballX) const;

private:
  Eigen::Vector3d d_aggressive;
  Eigen::Vector3d d_neutral;
  Eigen::Vector3d d_defensive;
};

} // namespace vorn

#endif
