#ifndef VORN_BALLPLAY_HH
#define VORN_BALLPLAY_HH

#include "Types/Types.hh"

#include <Eigen/Core>

namespace vorn {

/// When the skills that carry the ball forward (dribbling, dribbling past opponents, the shot) leave
/// it alone. Static members only.
struct BallPlay {
  /// The opponents' set pieces, and our own kick-off and goal kick, which have skills of their own.
  static bool leftToSetPiece(nalt::Types::PlayMode mode);
  /// Whether the ball resting at the local point rest is a team-mate's to play: one nearer it (a lying
  /// one only when within 0.7 of it), or two nearer it, lying or not.
  static bool teamMateTakesIt(Eigen::Vector3d const& rest);

  BallPlay() = delete;
};

} // namespace vorn

#endif
