/*
 * Reads a fixed ground point once at construction and, on each call, feeds it through the base
 * class's attraction step.
 */
#include "Formation/AnchoredFormation.hh"

namespace vorn {

AnchoredFormation::AnchoredFormation(std::string const& id) : AttractedFormation(id) {
  double x = getParam<double>("/anchor/@x");
  double y = getParam<double>("/anchor/@y");
  d_anchor = Eigen::Vector3d(x, y, 0);
  readPulls();
}

Eigen::Vector3d AnchoredFormation::getPositionGlobal() const {
  Eigen::Vector3d p = getAttractedPositionGlobal(d_anchor);
  p.z() = 0;
  return p;
}

} // namespace vorn
