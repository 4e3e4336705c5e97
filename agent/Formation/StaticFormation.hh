#ifndef VORN_STATICFORMATION_HH
#define VORN_STATICFORMATION_HH

#include "Formation/Formation.hh"

namespace vorn {

/// A fixed field point, meant for one play mode (a set piece): "/loc/@x", "/loc/@y" and "/playmode"
/// (a play-mode number), each 0 when absent. The player faces the point itself.
class StaticFormation : public Formation {
public:
  explicit StaticFormation(std::string const& id);

  Eigen::Vector3d getPositionGlobal() const override { return d_point; }
  Eigen::Vector3d getPositionLocal() const override { return toLocalFlat(d_point); }
  Eigen::Vector3d getFaceDirectionLocal() const override { return getPositionLocal(); }
  /// In the configured play mode only.
  virtual bool applicable() const { return playMode() == d_playMode; }

private:
  int d_playMode;
  Eigen::Vector3d d_point;
};

} // namespace vorn

#endif
