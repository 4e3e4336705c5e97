#include "Formation/ElasticFormation.hh"

#include "Util/Util.hh"

#include <algorithm>

namespace vorn {

namespace {

// Ball x at which the point reaches the defensive, neutral and aggressive ends.
float const defensiveX = -6.0f;
float const neutralX = 0.2f;
float const aggressiveX = 3.0f;

double clampBetween(double v, double a, double b) {
  return std::min(std::max(v, std::min(a, b)), std::max(a, b));
}

} // namespace

ElasticFormation::ElasticFormation(std::string const& id) : AttractedFormation(id) {
  double ax = getParam<double>("/aggressive/@x");
  double ay = getParam<double>("/aggressive/@y");
  double nx = getParam<double>("/neutral/@x");
  double ny = getParam<double>("/neutral/@y");
  double dx = getParam<double>("/defensive/@x");
  double dy = getParam<double>("/defensive/@y");
  d_aggressive = Eigen::Vector3d(ax, ay, 0);
  d_neutral = Eigen::Vector3d(nx, ny, 0);
  d_defensive = Eigen::Vector3d(dx, dy, 0);
  readPulls();
}

Eigen::Vector3d ElasticFormation::elasticPoint(double ballX) const {
  float const bx = static_cast<float>(ballX);
  double x;
  double y;
  // The side is decided on the ball's own x; only the interpolation is single precision.
  if (ballX > 0.2) {
    x = Util::getLinearInterpolation(bx, neutralX, d_neutral.x(), aggressiveX, d_aggressive.x());
    // Only the far end caps x.
    x = std::min(x, d_aggressive.x());
    y = Util::getLinearInterpolation(bx, neutralX, d_neutral.y(), aggressiveX, d_aggressive.y());
    y = clampBetween(y, d_neutral.y(), d_aggressive.y());
  } else {
    x = Util::getLinearInterpolation(bx, defensiveX, d_defensive.x(), neutralX, d_neutral.x());
    x = std::max(x, d_defensive.x());
    y = Util::getLinearInterpolation(bx, defensiveX, d_defensive.y(), neutralX, d_neutral.y());
    y = clampBetween(y, d_defensive.y(), d_neutral.y());
  }
  return Eigen::Vector3d(x, y, 0);
}

Eigen::Vector3d ElasticFormation::getPositionGlobal() const {
  Eigen::Vector3d p = getAttractedPositionGlobal(elasticPoint(ballGlobal().x()));
  p.z() = 0;
  return p;
}

} // namespace vorn
