// Walk targets bent around obstacles, with a memory per obstacle that fades over s_avoidTime.
#include "Util/Util.hh"

#include "Math/Math.hh"

#include <cmath>

namespace vorn {

std::map<nalt::rf<nalt::ObjectInfo>, double> Util::s_avoidFactors;
double Util::s_avoidTime = 1.0;

namespace {

// One think cycle.
double const cycle = 0.02;
// Nearest path points this close to the agent or the target are not in the way.
double const nearAgent = 0.05;
double const nearTarget = 0.01;

} // namespace

bool Util::checkAvoid(Eigen::Vector3d& result, Eigen::Vector3d const& target,
                      nalt::rf<nalt::ObjectInfo> obstacle, double radius) {
  double& factor = s_avoidFactors.try_emplace(obstacle, 0.0).first->second;
  result = target;
  // A target at the agent (or not finite) has no path to bend and no side to bend it to.
  double along = std::hypot(target.x(), target.y());
  if (!(along > 0) || !std::isfinite(along))
    return false;

  Eigen::Vector3d o = obstacle->getPositionLocal(true);
  Eigen::Vector3d c = nalt::Math::linePointClosestToPoint(Eigen::Vector3d::Zero(), target, o, true);
  if (c.norm() > nearAgent && (c - target).norm() > nearTarget && (c - o).norm() < radius)
    factor = 1;

  double f = factor;
  if (f <= 0)
    return false;

  Eigen::Vector3d left(-target.y() / along, target.x() / along, 0);
  Eigen::Vector3d a = o + radius * left;
  Eigen::Vector3d b = o - radius * left;
  double dA = nalt::Math::distanceLinePoint(Eigen::Vector3d::Zero(), target, a);
  double dB = nalt::Math::distanceLinePoint(Eigen::Vector3d::Zero(), target, b);
  // The side nearer the straight path is the shorter detour; on a tie, the right-hand one.
  Eigen::Vector3d const& side = dB <= dA ? b : a;
  result = f * side + (1 - f) * target;
  return true;
}

void Util::updateAvoidFactors() {
  for (auto& entry : s_avoidFactors) {
    entry.second -= cycle / s_avoidTime;
    if (entry.second < 0)
      entry.second = 0;
  }
}

} // namespace vorn
