/*
 * Converts between cartesian and polar vectors, builds rotations and solves small line, plane and
 * sphere problems in closed form. The functions keep no state, so the order of calls does not
 * matter. Angles taken from a vector pass through normalizeAngle, and both point-to-line functions
 * get their normal from calcPerpend. A line is a point plus a direction, and its solutions are
 * found as a parameter t along that direction.
 */
#include "Math/Math.hh"

#include <cmath>
#include <limits>

namespace nalt {

double Math::normalizeAngle(double angle) {
  // fmod keeps the sign of angle and leaves less than a full turn, so one correction is enough:
  // 3.5 pi becomes 1.5 pi, then -0.5 pi.
  double r = std::fmod(angle, 2 * M_PI);
  if (r > M_PI)
    r -= 2 * M_PI;
  else if (r < -M_PI)
    r += 2 * M_PI;
  return r;
}

double Math::azimuthOf(Eigen::Vector3d const& v) {
  // atan2 counts from +x, the polar azimuth from +y, hence the quarter turn. For (-1, -1) this
  // gives -3/4 pi - 1/2 pi = -5/4 pi, which normalizeAngle brings back to 3/4 pi.
  return normalizeAngle(std::atan2(v.y(), v.x()) - M_PI / 2);
}

double Math::elevationOf(Eigen::Vector3d const& v) {
  return normalizeAngle(std::atan2(v.z(), std::sqrt(v.x() * v.x() + v.y() * v.y())));
}

Eigen::Vector3d Math::cartesianToPolar(Eigen::Vector3d const& v) {
  double azimuth = azimuthOf(v);
  double elevation = elevationOf(v);
  double distance = std::sqrt(v.z() * v.z() + v.x() * v.x() + v.y() * v.y());
  return Eigen::Vector3d(distance, azimuth, elevation);
}

Eigen::Vector3d Math::polarToCartesian(Eigen::Vector3d const& p) {
  double z = p.x() * std::sin(p.z());
  // The elevation splits the distance into height z and ground length h; the azimuth then splits h
  // into x and y.
  double h = p.x() * std::cos(p.z());
  // sin(-a) is -sin(a) to the bit: written so, sine and cosine of the azimuth come from one sincos.
  return Eigen::Vector3d(h * -std::sin(p.y()), h * std::cos(p.y()), z);
}

Eigen::Affine3d Math::makeRotation(Eigen::Vector3d angles) {
  // The product applies the z turn to a vector first, then y, then x; swapping factors gives a
  // different rotation.
  Eigen::Quaterniond q = Eigen::AngleAxisd(angles.x(), Eigen::Vector3d::UnitX()) *
                         Eigen::AngleAxisd(angles.y(), Eigen::Vector3d::UnitY()) *
                         Eigen::AngleAxisd(angles.z(), Eigen::Vector3d::UnitZ());
  Eigen::Affine3d result = Eigen::Affine3d::Identity();
  result.linear() = q.toRotationMatrix();
  return result;
}

Eigen::Vector3d Math::calcPerpend(Eigen::Vector3d const& v) {
  return Eigen::Vector3d(v.y(), -v.x(), 0);
}

Eigen::Vector3d Math::linePointClosestToPoint(Eigen::Vector3d const& a, Eigen::Vector3d const& d,
                                              Eigen::Vector3d const& p, bool clamp) {
  Eigen::Vector3d u = d / d.norm();
  Eigen::Vector3d n = calcPerpend(u);
  double t;
  // n.y() is -u.x(), so the other branch serves lines parallel to the y axis, where the ratio
  // would divide by zero. With a = (0, 0), d = (0, 5) and p = (3, 2) it gives t = -2 / -1 = 2.
  if (n.y() != 0) {
    double ratio = n.x() / n.y();
    t = ((a.y() - p.y()) * ratio + (p.x() - a.x())) / (u.x() - ratio * u.y());
  } else {
    t = (a.y() - p.y()) / (-u.y());
  }
  // u has length one, so t is a length and the segment from a to a + d covers 0 to d.norm().
  // Outside it the nearer end point is the answer.
  if (clamp && (t > d.norm() || t < 0))
    return (a - p).norm() < (a + d - p).norm() ? Eigen::Vector3d(a) : Eigen::Vector3d(a + d);
  return a + t * u;
}

Eigen::Vector3d Math::intersectVectorPlane(Eigen::Vector3d const& p, Eigen::Vector3d const& d,
                                           Eigen::Vector4d const& plane) {
  // Solves plane(0) x + plane(1) y + plane(2) z + plane(3) = 0 for the point p + t d. t may be
  // negative, so the result can lie behind p; a direction parallel to the plane makes the divisor
  // zero.
  double t = -(plane(0) * p.x() + plane(1) * p.y() + plane(2) * p.z() + plane(3)) /
             (plane(0) * d.x() + plane(1) * d.y() + plane(2) * d.z());
  return p + t * d;
}

Eigen::Vector3d Math::intersectLines2D(Eigen::Vector3d const& p1, Eigen::Vector3d const& d1,
                                       Eigen::Vector3d const& p2, Eigen::Vector3d const& d2) {
  // The quotient form divides by d1.x and d1.y; multiplied out it also holds for axis-parallel lines.
  double numerator = (p2.y() - p1.y()) * d1.x() - (p2.x() - p1.x()) * d1.y();
  double denominator = d2.x() * d1.y() - d2.y() * d1.x();
  if (denominator == 0)
    return Eigen::Vector3d::Constant(std::numeric_limits<double>::quiet_NaN());
  // The result lies on the second line, so its z comes from p2 and d2 alone.
  return p2 + (numerator / denominator) * d2;
}

bool Math::intersectLineCircle(Eigen::Vector3d& out, Eigen::Vector3d const& p, Eigen::Vector3d const& d,
                               Eigen::Vector3d const& c, double r) {
  double A = d.squaredNorm();
  double B = 2 * (p - c).dot(d);
  // C is the squared distance from p to c less r squared. With p at the origin, d = (1, 0, 0), c =
  // (5, 0, 0) and r = 1: A = 1, B = -10, C = 24, disc = 4, so t is 6 or 4 and 4 wins.
  double C = p.squaredNorm() + c.squaredNorm() - 2 * c.dot(p) - r * r;
  double disc = B * B - 4 * A * C;
  if (disc < 0)
    return false;
  double t;
  if (disc == 0) {
    t = -B / (2 * A);
  } else {
    double t1 = (std::sqrt(disc) - B) / (2 * A);
    double t2 = (-B - std::sqrt(disc)) / (2 * A);
    // Comparing magnitudes picks the crossing nearer to p even when it lies against d.
    t = std::fabs(t1) < std::fabs(t2) ? t1 : t2;
  }
  out = p + t * d;
  return true;
}

double Math::distanceLinePoint(Eigen::Vector3d const& a, Eigen::Vector3d const& d, Eigen::Vector3d const& p) {
  Eigen::Vector3d u = d / d.norm();
  Eigen::Vector3d n = calcPerpend(u);
  if (n.y() == 0)
    return std::fabs(p.x() - a.x());
  double ratio = n.x() / n.y();
  double t = ((a.y() - p.y()) * ratio + (p.x() - a.x())) / (u.x() - ratio * u.y());
  return (a + t * u - p).norm();
}

bool Math::atSameSideOf(Eigen::Vector3d const& a, Eigen::Vector3d const& b, Eigen::Vector3d const& c) {
  auto side = [&](Eigen::Vector3d const& q) {
    return (q.x() - a.x()) * (b.x() - a.x()) + (q.y() - a.y()) * (b.y() - a.y());
  };
  // side(b) is the squared ground distance from a to b and never negative, so the sign of side(c)
  // decides. A c exactly abeam of a counts as the same side.
  return side(b) * side(c) >= 0;
}

} // namespace nalt
