/*
 * Reads a fixed field point and its play mode once, at construction, for later queries.
 */
#include "Formation/StaticFormation.hh"

namespace vorn {

StaticFormation::StaticFormation(std::string const& id) : Formation(id) {
  d_playMode = getParam<int>("/playmode");
  double x = getParam<double>("/loc/@x");
  double y = getParam<double>("/loc/@y");
  d_point = Eigen::Vector3d(x, y, 0);
}

} // namespace vorn
