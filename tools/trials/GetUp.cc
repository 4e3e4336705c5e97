// Trials of getting up: the trial's configuration tips the robot over, the player gets up.
#include "trials/Steps.hh"
#include <algorithm>

namespace trials {

namespace {

/// Torso at most about 70 degrees from flat.
constexpr double s_lying = 0.3;
constexpr double s_tipTimeLimit = 20.0;
constexpr double s_getUpTimeLimit = 30.0;
/// Standing this long counts as up: a get-up whose last pose the gait cannot hold falls again.
constexpr double s_standingTime = 2.0;
/// How high the head came is read this long after the robot lay down.
constexpr double s_highestWithin = 10.0;

enum class Lying { Front, Back, Side };

char const* name(Lying lying) {
  return lying == Lying::Front ? "front" : lying == Lying::Back ? "back" : "side";
}

Lying lyingOf(Robot const& robot) {
  return robot.onSide() ? Lying::Side : robot.onFront() ? Lying::Front : Lying::Back;
}

/// `trial` names the configuration that tips the robot over (the trial's own name).
void playGetUp(Arena& arena, TrialSettings const& settings, RunResult& result, Lying expected,
               std::string const& trial) {
  std::string const conf = confFor(*findTrial(trial), settings);
  // The other joins first, held while the measured player starts: the two clocks that tip them over
  // start together, and the measured player's run goes as it does alone.
  Player* const other = settings.pair ? &arena.join(s_trialTeam, 2, conf) : nullptr;
  Player& player = arena.join(s_trialTeam, 1, conf, {}, other);
  arena.run(1.0);
  if (other)
    placeRobot(arena, *other, -5 + settings.pairAhead, settings.pairLeft, 0, 0.0);
  placeRobot(arena, player, -5, 0, 0, 1.0);
  setPlayMode(arena, "PlayOn");
  double const playOn = arena.scene().seconds();
  // When the other came to lie (first seen lying), in simulation seconds.
  double otherLying = -1;
  auto const watchOther = [&] {
    if (other && otherLying < 0 && robotOf(arena, *other).up < s_lying)
      otherLying = arena.scene().seconds();
  };
  if (!arena.run(s_tipTimeLimit, [&](Scene const&) {
        watchOther();
        return robotOf(arena, player).up < s_lying;
      }))
    throw RunFault("it did not tip over within " + std::to_string(int(s_tipTimeLimit)) + " s");
  // Where it comes to rest, not how it first went down: a side fall can settle onto the back.
  double const lying = arena.scene().seconds();
  arena.run(0.3);
  Lying const lay = lyingOf(robotOf(arena, player));
  if (lay != expected)
    result.notes.push_back(std::string("lay on its ") + name(lay) + " instead");
  double standing = -1;
  double highest = 0;
  double chestDown = -1;
  bool const up = arena.run(s_getUpTimeLimit, [&](Scene const& scene) {
    watchOther();
    // The referee lifts a robot that lies 15 s.
    if (scene.seconds() - lying < s_highestWithin) {
      highest = std::max(highest, robotOf(arena, player).head.z);
      chestDown = std::max(chestDown, -robotOf(arena, player).forward);
    }
    if (!robotOf(arena, player).standing()) {
      standing = -1;
      return false;
    }
    if (standing < 0)
      standing = scene.seconds();
    return scene.seconds() - standing >= s_standingTime;
  });
  result.add("success", "", up ? 1 : 0);
  // How long after the first the other came to lie (before it: below 0); one that lands on the other
  // lies flat later, or never.
  if (other && otherLying >= 0)
    result.add("other lay", "s", otherLying - lying);
  else if (other)
    result.notes.push_back("the other player never lay flat");
  // How far a failed get-up came (in its first 10 s): every robot type's head is above 0.5 m when
  // it stands.
  result.add("highest head", "m", highest);
  // How far it turned toward lying face down (1), as a get-up from the back or a side may.
  result.add("chest down", "", chestDown);
  if (up) {
    result.add("time", "s", standing - lying);
    // From the game's start: a robot that stays on its knees before it lies shows here.
    result.add("up at", "s", standing - playOn);
  } else {
    result.notes.push_back("not up after " + std::to_string(int(s_getUpTimeLimit)) + " s");
  }
}

} // namespace

void playGetUpFront(Arena& arena, TrialSettings const& settings, RunResult& result) {
  playGetUp(arena, settings, result, Lying::Front, "getup-front");
}

void playGetUpBack(Arena& arena, TrialSettings const& settings, RunResult& result) {
  playGetUp(arena, settings, result, Lying::Back, "getup-back");
}

void playGetUpSide(Arena& arena, TrialSettings const& settings, RunResult& result) {
  playGetUp(arena, settings, result, Lying::Side, "getup-side");
}

void playGetUpSideLeft(Arena& arena, TrialSettings const& settings, RunResult& result) {
  playGetUp(arena, settings, result, Lying::Side, "getup-side-left");
}

} // namespace trials
