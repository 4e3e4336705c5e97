#ifndef VORN_ANCHOREDFORMATION_HH
#define VORN_ANCHOREDFORMATION_HH

#include "Formation/AttractedFormation.hh"

namespace vorn {

/// The attraction step toward a fixed anchor, "/anchor/@x" and "/anchor/@y" (0 when absent). The
/// player faces the ball.
class AnchoredFormation : public AttractedFormation {
public:
  explicit AnchoredFormation(std::string const& id);

  /// z = 0.
  Eigen::Vector3d getPositionGlobal() const override;
  Eigen::Vector3d getPositionLocal() const override { return toLocalFlat(getPositionGlobal()); }
  Eigen::Vector3d getFaceDirectionLocal() const override { return ballLocalFlat(); }

private:
  Eigen::Vector3d d_anchor;
};

} // namespace vorn

#endif
