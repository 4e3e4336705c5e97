#ifndef VORN_NARROWZONEFORMATION_HH
#define VORN_NARROWZONEFORMATION_HH

#include "Formation/Formation.hh"

namespace vorn {

/// A point that follows the ball at an offset along the field, kept between two x limits, beside the
/// ball by a share of its y plus a side offset that depends on whether the ball is in their half. The
/// player faces halfway between the ball and their goal. All six parameters are required:
/// "/offset-from-ball/@x", "@y-defensive", "@y-aggressive", "@y-scale" and "/limit-x/@min", "@max".
class NarrowZoneFormation : public Formation {
public:
  /// Limits that leave no room (max not above min) throw std::runtime_error.
  explicit NarrowZoneFormation(std::string const& id);

  /// In KICKOFF_THEM the agent's own position, z included.
  Eigen::Vector3d getPositionGlobal() const override;
  Eigen::Vector3d getPositionLocal() const override { return toLocalFlat(getPositionGlobal()); }
  Eigen::Vector3d getFaceDirectionLocal() const override;
  /// Outside the kick-offs.
  virtual bool applicable() const { return !isKickOff(playMode()); }

private:
  double d_offsetX;
  double d_yDefensive;
  double d_yAggressive;
  double d_yScale;
  double d_limitMin;
  double d_limitMax;
};

} // namespace vorn

#endif
