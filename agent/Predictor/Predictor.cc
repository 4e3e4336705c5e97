/*
 * Extrapolates the ball's resting place from the mean of the localiser's current estimate, in the
 * field frame or the local one.
 */
#include "Predictor/Predictor.hh"

#include "Localizer/Localizer.hh"
#include "Singleton/Singleton.hh"

#include <cmath>

namespace vorn {

namespace {

// Slower balls are taken to lie still where they are.
double const rollingSpeed = 0.5;

} // namespace

Eigen::Vector3d Predictor::ballEndPosGlobal(bool flat) {
  Eigen::VectorXd const& mu =
      nalt::Singleton<nalt::Localizer>::getInstance().getBall()->globalDistribution->getMu();
  Eigen::Vector3d p = mu.head<3>();
  Eigen::Vector3d v = mu.segment<3>(3);
  // Height is carried along with its velocity too, unless flat clears it below.
  Eigen::Vector3d result = p + (2 * v) * (1.0 / 3.0);
  if (flat)
    result.z() = 0;
  return result;
}

Eigen::Vector3d Predictor::ballEndPosLocal(bool flat) {
  Eigen::VectorXd const& mu =
      nalt::Singleton<nalt::Localizer>::getInstance().getBall()->localDistribution->getMu();
  Eigen::Vector3d result = mu.head<3>();
  double vx = mu(3);
  double vy = mu(4);
  // Only the ground speed counts: (0.3, 0.3) is about 0.42 and leaves the position alone, while
  // (3, 0) moves x by about 2.
  if (!(std::sqrt(vx * vx + vy * vy) < rollingSpeed)) {
    result.x() += 0.6666667 * vx;
    result.y() += 0.6666667 * vy;
  }
  if (flat)
    result.z() = 0;
  return result;
}

} // namespace vorn
