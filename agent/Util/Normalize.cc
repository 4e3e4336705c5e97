#include "Util/Util.hh"

#include <cmath>

namespace vorn {

Eigen::Vector3d Util::normalizedOr(Eigen::Vector3d const& v, Eigen::Vector3d const& fallback) {
  double length = v.norm();
  // A length that underflowed to 0 or overflowed to infinity has no direction worth dividing by.
  if (!(length > 0) || !std::isfinite(length))
    return fallback;
  return v / length;
}

} // namespace vorn
