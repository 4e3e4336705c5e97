// The match trial: two teams of the project, eleven players a side.
#include "trials/ProcFs.hh"
#include "trials/Steps.hh"

#include <cmath>
#include <map>

namespace trials {

namespace {

char const* const s_teams[2] = {"VornLeft", "VornRight"};
constexpr int s_playersPerTeam = 11;
constexpr double s_cycle = 0.02;

} // namespace

void playMatch(Arena& arena, TrialSettings const& settings, RunResult& result) {
  // One after another: two robots made in the same cycle collide where the server makes them. A
  // full team needs three robot types (at most seven of one, nine of two).
  for (char const* team : s_teams)
    for (int unum = 1; unum <= s_playersPerTeam; ++unum)
      arena.join(team, unum, confForType(robotTypeForShirt(unum), settings));
  arena.run(2.0);

  std::map<Player const*, FallCounter> falls;
  std::map<Player const*, Usage> atKickOff;
  for (auto const& player : arena.players())
    if (player->status == Player::Status::Playing && player->side != Side::Unknown)
      atKickOff[player.get()] = usageOf(player->process->pid());
  double const kickOff = arena.scene().seconds();
  arena.send(command::kickOff(Side::Left));
  bool secondHalf = false;
  // How far the ball went: whether the teams play it at all (steps under 5 mm are the server's jitter).
  double ballTravel = 0;
  Vec3 ballBefore = arena.scene().ball;
  // The game clock stands while nobody kicks off: a bound in simulation time as well.
  arena.run(2 * settings.gameSeconds + 60, [&](Scene const& scene) {
    for (auto const& player : arena.players())
      if (Robot const* robot = scene.find(player->side, player->unum))
        falls[player.get()].see(*robot);
    double const step = std::hypot(scene.ball.x - ballBefore.x, scene.ball.y - ballBefore.y);
    if (step >= 0.005) {
      ballTravel += step;
      ballBefore = scene.ball;
    }
    if (!secondHalf && scene.half == 2 && scene.playMode == playModeNumber("BeforeKickOff")) {
      arena.send(command::kickOff(Side::Right));
      secondHalf = true;
    }
    return scene.gameTime >= settings.gameSeconds || scene.playMode == playModeNumber("GameOver");
  });
  double const cycles = (arena.scene().seconds() - kickOff) / s_cycle;

  int stopped = 0;
  int totalFalls = 0;
  for (auto const& player : arena.players()) {
    PlayerFigures figures;
    figures.label = player->label;
    if (Robot const* robot = arena.scene().find(player->side, player->unum))
      figures.type = robot->type;
    figures.falls = falls[player.get()].falls();
    totalFalls += figures.falls;
    if (player->status == Player::Status::Playing && player->side == Side::Unknown) {
      figures.status = "never on the field";
    } else {
      figures.status = statusName(player->status);
      figures.what = player->what;
    }
    if (player->status == Player::Status::Playing && atKickOff.count(player.get()) &&
        player->process->running()) {
      Usage const now = usageOf(player->process->pid());
      if (cycles > 0)
        figures.cpuPerCycleMs = (now.cpuSeconds - atKickOff[player.get()].cpuSeconds) / cycles * 1000;
      figures.residentMiB = now.residentMiB;
    } else {
      ++stopped;
    }
    result.players.push_back(figures);
  }
  result.add("goals left", "", arena.scene().scoreLeft);
  result.add("goals right", "", arena.scene().scoreRight);
  result.add("game time", "s", arena.scene().gameTime);
  result.add("falls", "", totalFalls);
  result.add("ball travelled", "m", ballTravel);
  result.add("players stopped", "", stopped);
}

} // namespace trials
