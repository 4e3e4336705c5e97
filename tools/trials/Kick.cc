// The kick trial: a ball placed in front of a standing player, kicked toward the opponent goal.
#include "trials/KickWatch.hh"
#include "trials/Steps.hh"

#include <cmath>

namespace trials {

namespace {

constexpr double s_ballRadius = 0.042;
constexpr double s_kickTimeLimit = 30.0;
/// A kick that ends on the ground shows within this time after the ball came to rest.
constexpr double s_afterTime = 2.0;

} // namespace

void playKick(Arena& arena, TrialSettings const& settings, RunResult& result) {
  Player& player = arena.join(s_trialTeam, 1, confFor(*findTrial("kick"), settings));
  arena.run(1.0);
  // Before the kick-off the referee holds the ball on the centre spot: the game runs first.
  setPlayMode(arena, "PlayOn");
  // Robot and ball together: a player that walks to the ball finds it in front of it (or, placed
  // behind or beside it, comes back for it).
  Vec3 const spot{-5 + settings.ballAhead, settings.ballLeft, s_ballRadius};
  arena.send(command::placeBall(spot));
  placeRobot(arena, player, -5, 0, 0, 0.0);
  // The ball shows where it was put a few monitor steps later.
  arena.run(1.0, [&](Scene const& scene) { return groundDistance(scene.ball, spot) < 0.01; });
  Vec3 const start = arena.scene().ball;
  KickWatch watch(start, arena.scene().seconds());
  FallCounter falls;
  bool const kicked = arena.run(s_kickTimeLimit, [&](Scene const& scene) {
    Robot const& robot = robotOf(arena, player);
    falls.see(robot);
    return watch.see(scene.ball, robot.torso, scene.seconds());
  });
  Vec3 const end = watch.ball();
  double const distance = groundDistance(start, end);
  result.add("distance", "m", distance);
  arena.run(s_afterTime, [&](Scene const&) {
    falls.see(robotOf(arena, player));
    return false;
  });
  result.add("falls", "", falls.falls());
  if (distance >= KickWatch::kicked()) {
    // Against the way to the middle of the opponent goal.
    double const aim = std::atan2(0 - start.y, 15 - start.x);
    double const went = std::atan2(end.y - start.y, end.x - start.x);
    result.add("direction error", "deg", wrapAngle(went - aim) * 180 / M_PI);
  }
  if (!kicked)
    result.notes.push_back("the ball did not come to rest after a kick within " +
                           std::to_string(int(s_kickTimeLimit)) + " s");
}

} // namespace trials
