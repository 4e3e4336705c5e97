// Junctions of short seen lines and the centre-circle estimate drawn from them.
#include "Cochlea/Cochlea.hh"
#include "Math/Math.hh"

#include <algorithm>
#include <cmath>

namespace nalt {

namespace {

// The centre circle is drawn as ten chords of about 1.2 m meeting at 36 degrees.
double const shortLineLength = 1.5;
double const junctionDistance = 0.4;
double const junctionAngle = M_PI / 5;
double const junctionAngleTolerance = M_PI / 18;
unsigned const centreCircleJunctions = 10;

// Whether the two lines meet at the angle of two neighbouring chords.
bool meetsLikeChords(VisibleLineJunction const& junction) {
  Eigen::Vector3d d1 = junction.line1.cartesian1 - junction.line1.cartesian2;
  Eigen::Vector3d d2 = junction.line2.cartesian1 - junction.line2.cartesian2;
  double n1 = d1.norm();
  double n2 = d2.norm();
  // A line without length has no direction.
  if (!(n1 > 0) || !(n2 > 0))
    return false;
  // Rounding may carry the cosine of (anti)parallel lines just past 1.
  double cosine = std::clamp((d1 / n1).dot(d2 / n2), -1.0, 1.0);
  return std::acos(cosine) - junctionAngle < junctionAngleTolerance;
}

} // namespace

Cochlea::VisibleLineJunctions Cochlea::getLineJunctions(VisibleLines lines, double maxDistance) const {
  VisibleLineJunctions junctions;
  // End-point pairings in the order they are tried: first-first, first-second, second-second,
  // second-first (true meaning the line's first end point).
  static bool const pairings[4][2] = {{true, true}, {true, false}, {false, false}, {false, true}};
  for (size_t i = 0; i < lines.size(); ++i)
    for (size_t j = i + 1; j < lines.size(); ++j) {
      VisibleLine const& a = lines[i];
      VisibleLine const& b = lines[j];
      for (auto const& pairing : pairings) {
        Eigen::Vector3d const& pa = pairing[0] ? a.cartesian1 : a.cartesian2;
        Eigen::Vector3d const& pb = pairing[1] ? b.cartesian1 : b.cartesian2;
        if (!((pa - pb).norm() < maxDistance))
          continue;
        VisibleLineJunction junction;
        junction.line1 = a;
        junction.line2 = b;
        junction.polar1 = pairing[0] ? a.polar1 : a.polar2;
        junction.polar2 = pairing[1] ? b.polar1 : b.polar2;
        junction.cartesian1 = Math::polarToCartesian(junction.polar1);
        junction.cartesian2 = Math::polarToCartesian(junction.polar2);
        junctions.push_back(junction);
        break;
      }
    }
  return junctions;
}

void Cochlea::synthesizeDerivedData() {
  if (d_lines.empty())
    return;
  VisibleLines shortLines;
  std::copy_if(d_lines.begin(), d_lines.end(), std::back_inserter(shortLines),
               [](VisibleLine const& line) { return line.length <= shortLineLength; });

  unsigned passed = 0;
  Eigen::Vector3d sum = Eigen::Vector3d::Zero();
  for (auto const& junction : getLineJunctions(shortLines, junctionDistance))
    if (meetsLikeChords(junction)) {
      ++passed;
      sum += junction.cartesian1 + junction.cartesian2;
    }
  if (passed != centreCircleJunctions)
    return;
  Eigen::Vector3d centre = 0.05 * sum;
  if (!centre.allFinite())
    return;
  d_info[iVisionCenterCircle] << Math::cartesianToPolar(centre), 0;
  double now = d_info[iNow][0];
  d_dts[iVisionCenterCircle] = now - d_timestamps[iVisionCenterCircle];
  d_timestamps[iVisionCenterCircle] = now;
}

} // namespace nalt
