#ifndef TRIALS_KICKWATCH_HH
#define TRIALS_KICKWATCH_HH

#include "trials/Scene.hh"

namespace trials {

/// Follows a ball after a kick, scene by scene, until the kick's distance is known: the ball went at
/// least kicked() metres from where it lay and then either lay still (moved less than still() in
/// restTime() seconds) or the player came back to it (torso within backAtBall() of the ball on the
/// ground). The player walks after the ball it kicked and would kick it again: what a second touch
/// adds is not the kick's.
class KickWatch {
public:
  static constexpr double kicked() { return 0.3; }
  static constexpr double still() { return 0.01; }
  static constexpr double restTime() { return 1.0; }
  static constexpr double backAtBall() { return 0.25; }

  /// The ball lies at start at simulation second now.
  KickWatch(Vec3 const& start, double now);

  /// One scene: the ball, the kicking player's torso, simulation seconds. True once the kick's
  /// distance is known (and from then on).
  bool see(Vec3 const& ball, Vec3 const& torso, double now);

  Vec3 const& start() const { return d_start; }
  /// Where the ball was last seen.
  Vec3 const& ball() const { return d_ball; }

private:
  Vec3 d_start;
  Vec3 d_ball;
  /// Where the ball last came to lie within still(), and since when.
  Vec3 d_rest;
  double d_restSince;
  bool d_done = false;
};

} // namespace trials

#endif
