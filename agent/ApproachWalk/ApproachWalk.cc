/*
 * Turns the distance to a target into a walking speed and a facing, both through the same clamped
 * ramp, rangeFraction. The read functions fill the parameters and check the minimum speed and the
 * turn distances. The brake distance is left to requireBrakeDist, so a skill that calls toward has
 * to run that check first.
 */
#include "ApproachWalk/ApproachWalk.hh"

#include "Util/Util.hh"

#include "Behavior/Behavior.hh"

#include <algorithm>
#include <stdexcept>

namespace vorn {

ApproachWalk ApproachWalk::read(nalt::Behavior const& behavior, std::string const& owner) {
  return read(behavior, owner, ApproachWalk());
}

ApproachWalk ApproachWalk::read(nalt::Behavior const& behavior, std::string const& owner,
                                ApproachWalk const& defaults) {
  ApproachWalk walk = defaults;
  walk.brakeDist = behavior.getConfParam<double>("/brakedist", walk.brakeDist);
  walk.minSpeed = behavior.getConfParam<double>("/minspeed", walk.minSpeed);
  walk.startTurnDist = behavior.getConfParam<double>("/startturnatdist", walk.startTurnDist);
  walk.fullyTurnedDist = behavior.getConfParam<double>("/fullyturnbydist", walk.fullyTurnedDist);
  // Negated so that a NaN, which fails every comparison, is rejected as well.
  if (!(walk.minSpeed >= 0 && walk.minSpeed <= 1))
    throw std::runtime_error(owner + ": minspeed must be between 0 and 1.");
  if (!(walk.fullyTurnedDist < walk.startTurnDist))
    throw std::runtime_error(owner + ": startturnatdist must be greater than fullyturnbydist.");
  return walk;
}

void ApproachWalk::requireBrakeDist(std::string const& owner) const {
  if (!(brakeDist > 0))
    throw std::runtime_error(owner + ": brakedist must be above 0.");
}

double ApproachWalk::rangeFraction(double v, double lower, double upper) {
  if (!(lower < upper))
    throw std::runtime_error("lower must be less than upper");
  return std::clamp((v - lower) / (upper - lower), 0.0, 1.0);
}

void ApproachWalk::toward(Eigen::Vector3d const& target, Eigen::Vector3d const& finalDir, double& speed,
                          Eigen::Vector3d& faceDir) const {
  // A target that is not a number is no way to go.
  double g = target.allFinite() ? target.norm() : 0.0;
  Eigen::Vector3d finalUnit = Util::normalizedOr(finalDir, Util::normalizedOr(target));
  // At the target there is no way to face but the final one.
  Eigen::Vector3d wayUnit = Util::normalizedOr(target, finalUnit);
  // With the default distances a target at 0.75 m gives (0.75 - 0.5) / (1 - 0.5) = 0.5, halfway
  // between the two directions.
  double turn = rangeFraction(g, fullyTurnedDist, startTurnDist);
  faceDir = finalUnit + turn * (wayUnit - finalUnit);
  // With the defaults, 0.25 m gives 0.3 + 0.7 * 0.5 = 0.65. A brake distance of 0 or less makes
  // rangeFraction throw here.
  speed = minSpeed + (1 - minSpeed) * rangeFraction(g, 0, brakeDist);
}

} // namespace vorn
