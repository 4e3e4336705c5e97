#ifndef VORN_PREDICTOR_HH
#define VORN_PREDICTOR_HH

#include <Eigen/Core>

namespace vorn {

/// Where the rolling ball comes to rest, from the localiser's ball estimate: its position plus a fixed
/// multiple of its velocity (no friction curve, no bounces).
class Predictor {
public:
  /// In the field frame: position + 2/3 velocity, always (a ball at rest has no velocity).
  static Eigen::Vector3d ballEndPosGlobal(bool flat);
  /// In the local frame: the position while the ball rolls slower than 0.5 m/s on the ground, else
  /// position + 2/3 of the ground velocity; z is never extrapolated.
  static Eigen::Vector3d ballEndPosLocal(bool flat);

  Predictor() = delete;
};

} // namespace vorn

#endif
