/*
 * Chooses the global target afresh from the play mode on each call.
 */
#include "Formation/AttackerFormation.hh"

namespace vorn {

Eigen::Vector3d AttackerFormation::getPositionGlobal() const {
  Eigen::Vector3d p = playMode() == nalt::Types::KICKOFF_THEM ? myGlobal() : ballGlobal();
  p.z() = 0;
  return p;
}

} // namespace vorn
