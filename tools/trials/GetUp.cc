// Trials of getting up: the trial's configuration tips the robot over, the player gets up.
#include "trials/Steps.hh"

namespace trials {

namespace {

/// Torso at most about 70 degrees from flat.
constexpr double s_lying = 0.3;
constexpr double s_tipTimeLimit = 20.0;
constexpr double s_getUpTimeLimit = 30.0;
/// Standing this long counts as up.
constexpr double s_standingTime = 1.0;

void playGetUp(Arena& arena, TrialSettings const& settings, RunResult& result, bool front) {
  Player& player =
      arena.join(s_trialTeam, 1, confFor(*findTrial(front ? "getup-front" : "getup-back"), settings));
  arena.run(1.0);
  placeRobot(arena, player, -5, 0, 0, 1.0);
  setPlayMode(arena, "PlayOn");
  if (!arena.run(s_tipTimeLimit, [&](Scene const&) { return robotOf(arena, player).up < s_lying; }))
    throw RunFault("it did not tip over within " + std::to_string(int(s_tipTimeLimit)) + " s");
  if (robotOf(arena, player).onFront() != front)
    result.notes.push_back(std::string("lay on its ") + (front ? "back" : "front") + " instead");
  double const lying = arena.scene().seconds();
  double standing = -1;
  bool const up = arena.run(s_getUpTimeLimit, [&](Scene const& scene) {
    if (!robotOf(arena, player).standing()) {
      standing = -1;
      return false;
    }
    if (standing < 0)
      standing = scene.seconds();
    return scene.seconds() - standing >= s_standingTime;
  });
  result.add("success", "", up ? 1 : 0);
  if (up)
    result.add("time", "s", standing - lying);
  else
    result.notes.push_back("not up after " + std::to_string(int(s_getUpTimeLimit)) + " s");
}

} // namespace

void playGetUpFront(Arena& arena, TrialSettings const& settings, RunResult& result) {
  playGetUp(arena, settings, result, true);
}

void playGetUpBack(Arena& arena, TrialSettings const& settings, RunResult& result) {
  playGetUp(arena, settings, result, false);
}

} // namespace trials
