#ifndef VORN_ATTACKERFORMATION_HH
#define VORN_ATTACKERFORMATION_HH

#include "Formation/Formation.hh"

namespace vorn {

/// Go to the ball; during the opponents' kick-off the global point is where the agent stands, while
/// the local point and the facing stay on the ball. It has no play-mode test.
class AttackerFormation : public Formation {
public:
  explicit AttackerFormation(std::string const& id) : Formation(id) {}

  /// The ball, or in KICKOFF_THEM the agent itself; z = 0.
  Eigen::Vector3d getPositionGlobal() const override;
  /// The ball, z = 0, in every play mode.
  Eigen::Vector3d getPositionLocal() const override { return ballLocalFlat(); }
  Eigen::Vector3d getFaceDirectionLocal() const override { return ballLocalFlat(); }
};

} // namespace vorn

#endif
