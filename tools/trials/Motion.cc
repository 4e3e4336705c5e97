// Trials of standing, walking and turning.
#include "trials/Steps.hh"

#include <cmath>

namespace trials {

namespace {

/// How far the walk trial walks, and how long it may take.
constexpr double s_walkDistance = 10.0;
// Walking the 10 m within this limit takes an average of at least 0.1 m/s.
constexpr double s_walkTimeLimit = 100.0;
constexpr double s_turnTimeLimit = 60.0;
char const* const s_relocatedNote = "moved outside the field by the referee after lying too long";

// For trials that place the robot themselves: the second of running lets it settle before
// placeRobot() moves it.
Player& joinOne(Arena& arena, TrialSettings const& settings, char const* trial) {
  Player& player = arena.join(s_trialTeam, 1, confFor(*findTrial(trial), settings));
  // Past the fall from where the server first puts a new robot.
  arena.run(1.0);
  return player;
}

} // namespace

void playStand(Arena& arena, TrialSettings const& settings, RunResult& result) {
  Player& player = arena.join(s_trialTeam, 1, confFor(*findTrial("stand"), settings));
  // The player beams itself before the kick-off, once it has started thinking.
  arena.run(3.0);
  // A copy, so it keeps the starting pose while the arena runs on.
  Robot const start = robotOf(arena, player);
  FallCounter falls;
  arena.run(10.0, [&](Scene const&) {
    falls.see(robotOf(arena, player));
    // Returning true would end the run early; standing is watched for the full 10 s, falls
    // included.
    return false;
  });
  Robot const& end = robotOf(arena, player);
  result.add("x", "m", start.torso.x);
  result.add("y", "m", start.torso.y);
  result.add("falls", "", falls.falls());
  result.add("moved", "m", groundDistance(start.torso, end.torso));
}

// Progress is measured along +x only, from the pose after placing. The run ends when 10 m are
// reached, when the follower asks to stop, or at the time limit.
void playWalk(Arena& arena, TrialSettings const& settings, RunResult& result) {
  Player& player = joinOne(arena, settings, "walk");
  placeRobot(arena, player, -12, 0, 0, 2.0);
  setPlayMode(arena, "PlayOn");
  Robot const start = robotOf(arena, player);
  double const startTime = arena.scene().seconds();
  double endTime = startTime;
  // The figures are taken where it last stood: neither falling nor lying is walking.
  Robot end = start;
  Follower follower(start);
  bool const stopped = arena.run(s_walkTimeLimit, [&](Scene const& scene) {
    if (follower.see(robotOf(arena, player)))
      return true;
    if (!follower.down()) {
      // Time and pose are updated together, so the speed divides a distance by the time that
      // belongs to it. A robot that falls after 4 m and 10 s and stays down scores 0.4 m/s,
      // however long it lies.
      endTime = scene.seconds();
      end = follower.last();
    }
    return follower.last().torso.x - start.torso.x >= s_walkDistance;
  });
  // Remains 0 if the robot was never seen upright during the run, and the speed is then reported
  // as 0 instead of dividing by it.
  double const time = endTime - startTime;
  result.add("speed", "m/s", time > 0 ? (end.torso.x - start.torso.x) / time : 0.0);
  result.add("drift", "m", end.torso.y - start.torso.y);
  result.add("walked", "m", end.torso.x - start.torso.x);
  result.add("falls", "", follower.falls());
  if (follower.relocated())
    result.notes.push_back(s_relocatedNote);
  else if (!stopped)
    result.notes.push_back("did not walk 10 m in " + std::to_string(int(s_walkTimeLimit)) + " s");
}

// Measures the time for half a turn, in either direction. Without one, a note gives the angle
// reached and no time is reported.
void playTurn(Arena& arena, TrialSettings const& settings, RunResult& result) {
  Player& player = joinOne(arena, settings, "turn");
  placeRobot(arena, player, -5, 0, 0, 2.0);
  setPlayMode(arena, "PlayOn");
  Robot const start = robotOf(arena, player);
  double const startTime = arena.scene().seconds();
  Follower follower(start);
  double turned = 0;
  double heading = start.heading;
  bool const done = arena.run(s_turnTimeLimit, [&](Scene const&) {
    if (follower.see(robotOf(arena, player)))
      return true;
    Robot const& robot = follower.last();
    // Small wrapped steps are summed because a heading alone jumps at 180 degrees: going from 170
    // to -170 adds 20, not -340. The steps keep their sign, so swaying back and forth cancels out.
    turned += wrapAngle(robot.heading - heading);
    heading = robot.heading;
    return std::fabs(turned) >= M_PI;
  });
  // Unlike in the walk trial, this is the last pose seen even if the robot was lying, so the drift
  // includes any shift from a fall.
  Robot const& end = follower.last();
  if (follower.relocated())
    result.notes.push_back(s_relocatedNote);
  else if (done)
    result.add("time", "s", arena.scene().seconds() - startTime);
  else
    result.notes.push_back("turned " + std::to_string(int(std::fabs(turned) * 180 / M_PI)) + " degrees in " +
                           std::to_string(int(s_turnTimeLimit)) + " s");
  result.add("drift", "m", groundDistance(start.torso, end.torso));
  result.add("falls", "", follower.falls());
}

} // namespace trials
