#include "support/TestLocalizer.hh"

#include "WorldModel/WorldModel.hh"

namespace testsupport {

TestLocalizer::TestLocalizer() : d_local(Eigen::Affine3d::Identity()) {
  // Before any estimate the agent faces the opponents' goal: torso forward along field +x.
  d_global = Eigen::Affine3d(Eigen::AngleAxisd(-M_PI / 2, Eigen::Vector3d::UnitZ()));
  createObjectModel(0.042, nalt::SWorldModel::getInstance().getNumberOfPlayers());
}

Eigen::Vector3d TestLocalizer::fieldAxisLocal(Eigen::Vector3d const& axis) const {
  Eigen::Vector3d d = d_local.linear() * d_global.linear().inverse() * axis;
  d.z() = 0;
  return d.normalized();
}

} // namespace testsupport
