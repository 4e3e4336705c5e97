#ifndef VORN_APPROACHWALK_HH
#define VORN_APPROACHWALK_HH

#include <Eigen/Core>
#include <string>

namespace nalt {
class Behavior;
}

namespace vorn {

/// The approach walk: how fast to walk toward a target and which way to face on the way, so that the
/// agent arrives facing a given final direction with the ball in front of the foot that kicks it.
/// Far from the target the agent faces where it walks at full speed; within the start-turn distance
/// it turns toward the final direction (fully turned at the fully-turned distance) and within the
/// brake distance it slows down to the minimum speed. Used by every skill that walks up to the ball
/// to play it, and by the walking gait's own kick approach.
struct ApproachWalk {
  /// Below this distance (metres) the speed ramps down.
  double brakeDist = 0.5;
  /// Speed at the target, a fraction of full speed in [0, 1].
  double minSpeed = 0.3;
  /// Distance (metres) at which turning toward the final direction starts.
  double startTurnDist = 1;
  /// Distance (metres) by which the turn is complete; less than startTurnDist.
  double fullyTurnedDist = 0.5;

  /// Reads "/brakedist", "/minspeed", "/startturnatdist" and "/fullyturnbydist" of the behaviour's
  /// parameters (defaults as above, or those of `defaults`). A minimum speed outside [0, 1] throws
  /// std::runtime_error "<owner>: minspeed must be between 0 and 1.", turn distances out of order
  /// "<owner>: startturnatdist must be greater than fullyturnbydist.".
  static ApproachWalk read(nalt::Behavior const& behavior, std::string const& owner);
  static ApproachWalk read(nalt::Behavior const& behavior, std::string const& owner,
                           ApproachWalk const& defaults);

  /// Throws std::runtime_error "<owner>: brakedist must be above 0." unless it is: a skill that
  /// walks by the speed rule divides by it.
  void requireBrakeDist(std::string const& owner) const;

  /// Speed and facing for walking toward the local point target and ending up facing finalDir.
  /// The facing is the straight blend of the two unit directions (shorter than 1 between the turn
  /// distances). A target at the agent faces the final direction; without a final direction the
  /// agent faces where it walks (straight ahead when it has neither).
  void toward(Eigen::Vector3d const& target, Eigen::Vector3d const& finalDir, double& speed,
              Eigen::Vector3d& faceDir) const;

  /// (v - lower) / (upper - lower) clamped to [0, 1]; std::runtime_error "lower must be less than
  /// upper" when they are not in that order.
  static double rangeFraction(double v, double lower, double upper);
};

} // namespace vorn

#endif
