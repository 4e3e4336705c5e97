// When the kick trial takes a kick's distance: where the ball came to lie, or where it was when the
// player came back to kick it again.
#include "trials/KickWatch.hh"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace trials;

namespace {

struct Case {
  std::string name;
  /// Ball and torso at simulation second t (the watch starts at 0 with the ball at the origin).
  std::function<Vec3(double)> ball;
  std::function<Vec3(double)> torso;
  /// The second the distance is known; below 0: not within 30 s.
  double doneAt;
  /// The ball's distance from the start then.
  double distance;
};

/// A ball kicked at second 1 that rolls out to `reach` metres along x, slowing as a rolling ball does.
std::function<Vec3(double)> rolling(double reach, double rate) {
  return [=](double t) { return Vec3{t < 1 ? 0 : reach * (1 - std::exp(-rate * (t - 1))), 0, 0.042}; };
}

/// A player standing behind the ball that walks after it from second `from` at `speed` m/s.
std::function<Vec3(double)> walking(double from, double speed) {
  return [=](double t) { return Vec3{-0.16 + (t < from ? 0 : speed * (t - from)), 0.05, 0.35}; };
}

} // namespace

TEST(KickWatch, TakesTheDistanceWhereTheBallLayOrWhereThePlayerCameBackToIt) {
  Case const cases[] = {
      // Comes to lie 2.5 m out long before the player is there: the last centimetre is rolled by
      // 2.9 s, then a second without moving.
      {"rests", rolling(2.5, 3.0), walking(3, 0.3), 3.92, 2.5},
      // Creeps on (more than 1 cm a second) while the player walks up: the player's second touch
      // would carry it on, so it counts where the player reached it.
      {"player back at it", rolling(2.5, 0.5), walking(2, 0.7), 4.96, 2.16},
      // The walking feet push it a little: no kick, however long the player stands at it.
      {"pushed, not kicked",
       [](double t) {
         return Vec3{std::min(t, 2.0) * 0.1, 0, 0.042};
       },
       walking(30, 0), -1, 0},
      // A short kick that the player, standing where it kicked, stays out of reach of.
      {"short kick", rolling(0.4, 8.0), walking(30, 0), 2.52, 0.4},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    KickWatch watch(c.ball(0), 0);
    double doneAt = -1;
    for (int i = 1; i * Scene::s_step <= 30; ++i) {
      double const t = i * Scene::s_step;
      if (watch.see(c.ball(t), c.torso(t), t)) {
        doneAt = t;
        break;
      }
    }
    EXPECT_NEAR(doneAt, c.doneAt, 0.2);
    if (c.doneAt >= 0) {
      EXPECT_NEAR(groundDistance(watch.start(), watch.ball()), c.distance, 0.05);
    }
  }
}
