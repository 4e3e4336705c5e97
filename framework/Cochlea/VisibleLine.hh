#ifndef NALT_VISIBLELINE_HH
#define NALT_VISIBLELINE_HH

#include <Eigen/Core>

namespace nalt {

/// A field line seen in one camera image: its two end points as decoded (distance in metres,
/// horizontal and vertical angle in radians) and in the camera's cartesian frame.
struct VisibleLine {
  Eigen::Vector3d polar1;
  Eigen::Vector3d polar2;
  Eigen::Vector3d cartesian1;
  Eigen::Vector3d cartesian2;
  double length;
};

/// Two seen lines that meet, with the end point of each at which they meet.
struct VisibleLineJunction {
  VisibleLine line1;
  VisibleLine line2;
  Eigen::Vector3d polar1;
  Eigen::Vector3d polar2;
  Eigen::Vector3d cartesian1;
  Eigen::Vector3d cartesian2;
};

} // namespace nalt

#endif
