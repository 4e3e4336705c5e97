// The match trial: two teams of the project, eleven players a side.
#include "trials/MatchTally.hh"
#include "trials/ProcFs.hh"
#include "trials/Report.hh"
#include "trials/Steps.hh"

#include <algorithm>
#include <fstream>
#include <map>

namespace trials {

namespace {

char const* const s_teams[2] = {"VornLeft", "VornRight"};
constexpr int s_playersPerTeam = 11;
constexpr double s_cycle = 0.02;

/// The team figures of one side, named "<figure> <side>".
void addTeam(RunResult& result, MatchTally const& tally, Side side, int goals) {
  std::string const name = side == Side::Left ? " left" : " right";
  FallFigures const falls = tally.team(side);
  result.add("goals" + name, "", goals);
  result.add("falls" + name, "", falls.falls);
  result.add("get-ups" + name, "", falls.getUps);
  // Lying until the referee moved it or the game ended: falls nobody got up from.
  result.add("stayed down" + name, "", falls.moved + falls.stillDown);
  result.add("median up" + name, "s", spreadOf(falls.upAfter).median);
  result.add("max down" + name, "s", falls.longestDown);
}

} // namespace

void playMatch(Arena& arena, TrialSettings const& settings, RunResult& result) {
  // One after another: two robots made in the same cycle collide where the server makes them. A
  // full team needs three robot types (at most seven of one, nine of two).
  for (int team = 0; team < 2; ++team) {
    std::string const& conf =
        team == 1 && !settings.opponentConf.empty() ? settings.opponentConf : settings.conf;
    for (int unum = 1; unum <= s_playersPerTeam; ++unum) {
      int const type = robotTypeForShirt(unum);
      arena.join(s_teams[team], unum, confOnBody(conf, type, settings, arena.logFolder()));
    }
  }
  arena.run(2.0);

  std::map<Player const*, Usage> atKickOff;
  for (auto const& player : arena.players())
    if (player->status == Player::Status::Playing && player->side != Side::Unknown)
      atKickOff[player.get()] = usageOf(player->process->pid());
  double const kickOff = arena.scene().seconds();
  arena.send(command::kickOff(Side::Left));
  bool secondHalf = false;
  MatchTally tally;
  // The game clock stands while nobody kicks off: a bound in simulation time as well.
  arena.run(2 * settings.gameSeconds + 60, [&](Scene const& scene) {
    tally.see(scene);
    if (!secondHalf && scene.half == 2 && scene.playMode == playModeNumber("BeforeKickOff")) {
      arena.send(command::kickOff(Side::Right));
      secondHalf = true;
    }
    return scene.gameTime >= settings.gameSeconds || scene.playMode == playModeNumber("GameOver");
  });
  tally.finish();
  double const cycles = (arena.scene().seconds() - kickOff) / s_cycle;

  int stopped = 0;
  for (auto const& player : arena.players()) {
    PlayerFigures figures;
    figures.label = player->label;
    if (Robot const* robot = arena.scene().find(player->side, player->unum))
      figures.type = robot->type;
    FallFigures const falls = tally.player(player->side, player->unum);
    figures.falls = falls.falls;
    figures.getUps = falls.getUps;
    figures.longestDownSeconds = falls.longestDown;
    if (player->status == Player::Status::Playing && player->side == Side::Unknown) {
      figures.status = "never on the field";
    } else {
      figures.status = statusName(player->status);
      figures.what = player->what;
    }
    if (player->status == Player::Status::Playing && atKickOff.count(player.get()) &&
        player->process->running()) {
      Usage const now = usageOf(player->process->pid());
      Usage const& then = atKickOff[player.get()];
      if (cycles > 0) {
        figures.cpuPerCycleMs = (now.cpuSeconds - then.cpuSeconds) / cycles * 1000;
        figures.systemPerCycleMs = (now.systemSeconds - then.systemSeconds) / cycles * 1000;
        figures.waitsPerCycle = (now.waits - then.waits) / cycles;
      }
      figures.residentMiB = now.residentMiB;
    } else {
      ++stopped;
    }
    result.players.push_back(figures);
  }
  addTeam(result, tally, Side::Left, arena.scene().scoreLeft);
  addTeam(result, tally, Side::Right, arena.scene().scoreRight);
  result.add("game time", "s", arena.scene().gameTime);
  result.add("ball travelled", "m", tally.ballTravel());
  result.add("players stopped", "", stopped);

  // Every fall with its circumstances, to find out why players fall.
  if (!settings.logFolder.empty()) {
    std::ofstream log(settings.logFolder + "/falls.txt", std::ios::trunc);
    log << "# seconds since kick-off, side, shirt, robot type, where, distances, movement in the last "
           "0.5 s, how it ended, play mode\n";
    for (FallRecord const& fall : tally.falls())
      log << describe(fall) << "\n";
    // The play mode changes, the ball's runs and the snapshots, in the order they came.
    std::vector<std::pair<double, std::string>> lines;
    for (ModeChange const& change : tally.modes())
      lines.emplace_back(change.at, describe(change));
    for (BallMove const& move : tally.ballMoves())
      lines.emplace_back(move.at, describe(move));
    for (BallSnapshot const& snapshot : tally.snapshots())
      lines.emplace_back(snapshot.at, describe(snapshot));
    std::stable_sort(lines.begin(), lines.end(),
                     [](auto const& a, auto const& b) { return a.first < b.first; });
    std::ofstream play(settings.logFolder + "/play.txt", std::ios::trunc);
    play << "# seconds since kick-off; play modes with the score; runs of the ball from rest to rest with "
            "the robot nearest where it started; every 5 s the robots within 4 m of the ball\n";
    for (auto const& line : lines)
      play << line.second << "\n";
  }
}

} // namespace trials
