// Small geometric and numeric functions without state.
#include "Util/Util.hh"

#include "Math/Math.hh"

#include <cmath>

namespace vorn {

bool Util::isInTriangle(Eigen::Vector3d const& p, Eigen::Vector3d const& a, Eigen::Vector3d const& b,
                        Eigen::Vector3d const& c) {
  // Barycentric coordinates; a triangle without area gives no finite ones, and no point is inside.
  Eigen::Vector3d A = c - a;
  Eigen::Vector3d B = b - a;
  Eigen::Vector3d P = p - a;
  double AA = A.dot(A);
  double AB = A.dot(B);
  double AP = A.dot(P);
  double BB = B.dot(B);
  double BP = B.dot(P);
  double k = 1 / (AA * BB - AB * AB);
  double u = (BB * AP - AB * BP) * k;
  double v = (AA * BP - AB * AP) * k;
  return u > 0 && v > 0 && u + v < 1;
}

bool Util::lineIntersectsLineSection(Eigen::Vector3d const& p, Eigen::Vector3d const& d,
                                     Eigen::Vector3d const& a, Eigen::Vector3d const& b) {
  Eigen::Vector3d crossing = nalt::Math::intersectLines2D(p, d, a, b - a);
  // Parallel lines have no crossing (the framework gives not-a-number).
  if (!crossing.head<2>().allFinite())
    return false;
  // a and b lie on opposite sides of the crossing exactly when it is strictly between them.
  return !nalt::Math::atSameSideOf(crossing, a, b);
}

Eigen::Vector3d Util::bezierQuad(Eigen::Vector3d const& p0, Eigen::Vector3d const& p1,
                                 Eigen::Vector3d const& p2, double t) {
  double s = 1 - t;
  return s * s * p0 + 2 * s * t * p1 + t * t * p2;
}

Eigen::Vector3d Util::bezierCube(Eigen::Vector3d const& p0, Eigen::Vector3d const& p1,
                                 Eigen::Vector3d const& p2, Eigen::Vector3d const& p3, double t) {
  double s = 1 - t;
  return s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3;
}

float Util::getLinearInterpolation(float x, float xa, float ya, float xb, float yb) {
  // Two points at one abscissa make no line; a slope of infinity would reach the formations' targets.
  if (xb == xa)
    return ya;
  return (x - xa) * ((yb - ya) / (xb - xa)) + ya;
}

float Util::getAttraction(float d, double a, double b) {
  float q = d * d;
  double r = q * a - static_cast<float>(b * d * d * d);
  float result = static_cast<float>(r);
  return result < 0 ? 0.0f : result;
}

double Util::sawTooth(double x) {
  // fmod keeps the sign of x; bring the remainder into [0, 2 pi) so negative x stay on the wave.
  double r = std::fmod(x, 2 * M_PI);
  if (r < 0)
    r += 2 * M_PI;
  if (r < M_PI / 2)
    return r / (M_PI / 2);
  if (r < 3 * M_PI / 2)
    return (r - M_PI) / (-M_PI / 2);
  return (r - 2 * M_PI) / (M_PI / 2);
}

} // namespace vorn
