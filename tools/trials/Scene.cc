/*
 * Names and numbers the play modes, looks robots and sides up in a Scene, and judges falls from a
 * sequence of observations. Both play mode lookups use one table, by index one way and by search
 * the other. Follower passes each observation it accepts on to its FallCounter, so a robot's
 * states have to be fed in the order they happened.
 */
#include "trials/Scene.hh"

#include <cmath>

namespace trials {

namespace {

// The position is the play mode number, so the order matters: PlayOn is 3.
char const* const s_playModes[] = {"BeforeKickOff",
                                   "KickOff_Left",
                                   "KickOff_Right",
                                   "PlayOn",
                                   "KickIn_Left",
                                   "KickIn_Right",
                                   "corner_kick_left",
                                   "corner_kick_right",
                                   "goal_kick_left",
                                   "goal_kick_right",
                                   "offside_left",
                                   "offside_right",
                                   "GameOver",
                                   "Goal_Left",
                                   "Goal_Right",
                                   "free_kick_left",
                                   "free_kick_right",
                                   "direct_free_kick_left",
                                   "direct_free_kick_right"};
constexpr int s_playModeCount = sizeof s_playModes / sizeof s_playModes[0];

} // namespace

char const* sideName(Side side) {
  switch (side) {
  case Side::Left:
    return "Left";
  case Side::Right:
    return "Right";
  default:
    return "?";
  }
}

double groundDistance(Vec3 const& a, Vec3 const& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

Robot const* Scene::find(Side side, int unum) const {
  for (Robot const& robot : robots)
    if (robot.side == side && robot.unum == unum)
      return &robot;
  return nullptr;
}

Side Scene::sideOf(std::string const& team) const {
  // Scene's team names start out empty; without this check an empty name would match the left
  // side.
  if (!team.empty() && team == teamLeft)
    return Side::Left;
  if (!team.empty() && team == teamRight)
    return Side::Right;
  return Side::Unknown;
}

char const* playModeName(int playMode) {
  return playMode >= 0 && playMode < s_playModeCount ? s_playModes[playMode] : "?";
}

int playModeNumber(std::string const& name) {
  for (int i = 0; i < s_playModeCount; ++i)
    if (name == s_playModes[i])
      return i;
  return -1;
}

bool FallCounter::see(Robot const& robot) {
  // Between down() (up below 0.5) and standing() (up above 0.9) nothing changes: a robot going
  // 0.4, 0.7, 0.4 has fallen once.
  if (!d_down && robot.down()) {
    d_down = true;
    ++d_falls;
    return true;
  }
  if (d_down && robot.standing())
    d_down = false;
  return false;
}

bool Follower::see(Robot const& robot) {
  // Further than a walking robot gets in a few monitor messages.
  constexpr double relocationJump = 0.5;
  if (d_relocated)
    return true;
  // Compared with the previous observation, not the start, so a long walk passes. Testing before
  // storing keeps d_last at the place before the jump.
  if (groundDistance(d_last.torso, robot.torso) > relocationJump) {
    d_relocated = true;
    return true;
  }
  d_falls.see(robot);
  d_last = robot;
  return false;
}

} // namespace trials
