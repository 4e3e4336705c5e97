/*
 * Decides scene by scene when a kick's distance is final, then keeps that answer.
 */
#include "trials/KickWatch.hh"

namespace trials {

KickWatch::KickWatch(Vec3 const& start, double now)
    : d_start(start), d_ball(start), d_rest(start), d_restSince(now) {}

bool KickWatch::see(Vec3 const& ball, Vec3 const& torso, double now) {
  if (d_done)
    return true;
  d_ball = ball;
  // Slow creep adds up: steps of 4 mm move d_rest at the third.
  if (groundDistance(ball, d_rest) > still()) {
    d_rest = ball;
    d_restSince = now;
  }
  if (groundDistance(d_rest, d_start) < kicked())
    return false;
  d_done = now - d_restSince >= restTime() || groundDistance(torso, ball) < backAtBall();
  return d_done;
}

} // namespace trials
