#ifndef VORN_WINGMANFORMATION_HH
#define VORN_WINGMANFORMATION_HH

#include "Formation/Formation.hh"

namespace vorn {

/// Stay close to the ball: half a metre behind where it will rest (along the field), and when a
/// team-mate is nearer the ball, 1.5 m further toward the field's long middle line. The player faces
/// their goal.
class WingmanFormation : public Formation {
public:
  explicit WingmanFormation(std::string const& id) : Formation(id) {}

  /// The local point in the field frame, z = 0.
  Eigen::Vector3d getPositionGlobal() const override;
  Eigen::Vector3d getPositionLocal() const override;
  Eigen::Vector3d getFaceDirectionLocal() const override;
  /// Outside the kick-offs.
  virtual bool applicable() const { return !isKickOff(playMode()); }
};

} // namespace vorn

#endif
