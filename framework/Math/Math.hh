#ifndef NALT_MATH_HH
#define NALT_MATH_HH

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace nalt {

/// Polar conversions as the simulator's vision reports them, rotations, and small line problems.
/// Polar vectors are (distance, azimuth, elevation): azimuth 0 along +y, positive toward -x.
class Math {
public:
  static Eigen::Vector3d cartesianToPolar(Eigen::Vector3d const& v);
  /// cartesianToPolar(v)'s azimuth and elevation alone, for a caller that needs not all three.
  static double azimuthOf(Eigen::Vector3d const& v);
  static double elevationOf(Eigen::Vector3d const& v);
  static Eigen::Vector3d polarToCartesian(Eigen::Vector3d const& p);
  /// Rx(angles.x) * Ry(angles.y) * Rz(angles.z) as a transform without translation.
  static Eigen::Affine3d makeRotation(Eigen::Vector3d angles);
  /// v turned a quarter turn clockwise seen from above, z dropped.
  static Eigen::Vector3d calcPerpend(Eigen::Vector3d const& v);
  static Eigen::Vector3d linePointClosestToPoint(Eigen::Vector3d const& a, Eigen::Vector3d const& d,
                                                 Eigen::Vector3d const& p, bool clamp);
  static Eigen::Vector3d intersectVectorPlane(Eigen::Vector3d const& p, Eigen::Vector3d const& d,
                                              Eigen::Vector4d const& plane);
  /// Crossing of two lines in the ground plane; parallel lines give NaN components.
  static Eigen::Vector3d intersectLines2D(Eigen::Vector3d const& p1, Eigen::Vector3d const& d1,
                                          Eigen::Vector3d const& p2, Eigen::Vector3d const& d2);
  /// The intersection of the line p + t d with the sphere nearer to p; false (out unchanged) when it misses.
  static bool intersectLineCircle(Eigen::Vector3d& out, Eigen::Vector3d const& p, Eigen::Vector3d const& d,
                                  Eigen::Vector3d const& c, double r);
  static double distanceLinePoint(Eigen::Vector3d const& a, Eigen::Vector3d const& d,
                                  Eigen::Vector3d const& p);
  /// Whether c is not behind a as seen from a toward b (ground plane).
  static bool atSameSideOf(Eigen::Vector3d const& a, Eigen::Vector3d const& b, Eigen::Vector3d const& c);
  /// The angle brought into [-pi, pi].
  static double normalizeAngle(double angle);

  Math() = delete;
};

} // namespace nalt

#endif
