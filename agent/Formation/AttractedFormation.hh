#ifndef VORN_ATTRACTEDFORMATION_HH
#define VORN_ATTRACTEDFORMATION_HH

#include "Formation/Formation.hh"

namespace vorn {

/// A step from where the agent stands rather than a fixed point: the agent is pulled toward where the
/// ball will rest and toward a formation point, each pull a d^2 - c d^3 (never below 0) of its own
/// distance, from "/attraction/@ball", "/damping/@ball", "/attraction/@formation" and
/// "/damping/@formation" (0 when absent). The ball's pull is five times stronger while an opponent
/// holds the ball and no other team-mate is nearer its rest point: the agent presses. The types differ
/// in how they choose the formation point.
class AttractedFormation : public Formation {
public:
  explicit AttractedFormation(std::string const& id) : Formation(id) {}

  /// The attraction step for the field point p. Never leaves |y| > 5.5, whatever the field's width. A
  /// pull toward a point the agent stands on has no direction and is left out.
  Eigen::Vector3d getAttractedPositionGlobal(Eigen::Vector3d const& p) const;
  /// The same for a local point, through the field frame.
  Eigen::Vector3d getAttractedPositionLocal(Eigen::Vector3d const& p) const;

  /// Outside the kick-offs.
  virtual bool applicable() const { return !isKickOff(playMode()); }

protected:
  /// Reads the four pull values; the types call it after reading their own keys.
  void readPulls();

private:
  double d_ballAttraction = 0;
  double d_formationAttraction = 0;
  double d_ballDamping = 0;
  double d_formationDamping = 0;
};

} // namespace vorn

#endif
