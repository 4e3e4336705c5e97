#ifndef VORN_WAITFORMATION_HH
#define VORN_WAITFORMATION_HH

#include "Formation/Formation.hh"

namespace vorn {

/// Stay where you are, facing ahead: meant for the kick-offs.
class WaitFormation : public Formation {
public:
  explicit WaitFormation(std::string const& id) : Formation(id) {}

  /// The local point in the field frame, at the torso's height.
  Eigen::Vector3d getPositionGlobal() const override;
  /// A micrometre to the agent's right: walking there is standing still.
  Eigen::Vector3d getPositionLocal() const override { return Eigen::Vector3d(1e-6, 0, 0); }
  /// The agent's own forward axis.
  Eigen::Vector3d getFaceDirectionLocal() const override { return Eigen::Vector3d(0, 1, 0); }
  /// In KICKOFF_US and KICKOFF_THEM.
  virtual bool applicable() const { return isKickOff(playMode()); }
};

} // namespace vorn

#endif
