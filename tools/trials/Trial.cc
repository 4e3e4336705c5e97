/*
 * Lists the trials, chooses or writes the configuration a run is played with, and carries a run
 * out. runTrial opens an Arena, hands it to the trial's play function and collects figures, events
 * and times in a RunResult. The helpers at the end are steps for the trial bodies; they report
 * trouble by throwing RunFault, which runTrial turns into the result's failure text. Interrupted
 * is passed on to the caller instead, so a stopped run yields no result.
 */
#include "trials/Trial.hh"

#include "trials/Steps.hh"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>
#include <unistd.h>

namespace trials {

namespace {

/// A path as an attribute value: the characters XML gives a meaning escaped.
std::string xmlText(std::string const& text) {
  std::string escaped;
  for (char c : text) {
    // The values are written between double quotes, so single quotes can stay as they are.
    switch (c) {
    case '&':
      escaped += "&amp;";
      break;
    case '<':
      escaped += "&lt;";
      break;
    case '"':
      escaped += "&quot;";
      break;
    default:
      escaped += c;
    }
  }
  return escaped;
}

} // namespace

char const* const s_trialTeam = "Vornmantle";

double RunResult::figure(std::string const& name) const {
  for (Figure const& figure : figures)
    if (figure.name == name)
      return figure.value;
  // NaN keeps a figure that was not measured apart from one measured as 0.
  return std::numeric_limits<double>::quiet_NaN();
}

std::vector<Trial> const& allTrials() {
  // Built on the first call and constant from then on, so the pointers findTrial() gives out stay
  // valid.
  static std::vector<Trial> const trials = {
      {"stand", "connects, beams itself and stands for 10 s: falls, how far it moved", 5, playStand, false,
       false},
      {"walk", "walks 10 m forward from a standing start: speed, sideways drift, falls", 5, playWalk},
      {"turn", "turns half round on the spot: time, drift, falls", 5, playTurn},
      {"getup-front", "tips onto its front and gets up: time from lying to standing, success", 5,
       playGetUpFront},
      {"getup-back", "tips onto its back and gets up: time from lying to standing, success", 5,
       playGetUpBack},
      {"getup-side", "tips onto its right side and gets up: time from lying to standing, success", 5,
       playGetUpSide},
      {"getup-side-left", "tips onto its left side and gets up: time from lying to standing, success", 5,
       playGetUpSideLeft},
      {"kick", "kicks a ball placed in front of it: distance, direction error", 5, playKick},
      {"match", "two teams of 11 for the game time: goals, falls, stopped players, CPU and memory", 1,
       playMatch, true, false},
  };
  return trials;
}

Trial const* findTrial(std::string const& name) {
  for (Trial const& trial : allTrials())
    if (trial.name == name)
      return &trial;
  return nullptr;
}

std::string confFor(Trial const& trial, TrialSettings const& settings) {
  // A configuration given in the settings wins over the trial's own. Otherwise a trial "kick" with
  // ownConf set and the folder "conf" gives "conf/kick.xml".
  if (!settings.conf.empty() || !trial.ownConf)
    return settings.conf;
  return settings.confFolder + "/" + trial.name + ".xml";
}

std::string confForType(int type, TrialSettings const& settings) {
  if (!settings.conf.empty() || type == 0)
    return settings.conf;
  return settings.confFolder + "/type" + std::to_string(type) + ".xml";
}

// Writes a configuration that includes the given one without its agentmodel and motion elements,
// then the body model of the wanted type and its motions if there is a file of them. No new file
// is needed without a configuration (the type's own is used) or for type 0. With "walk.xml", type
// 2 and the folder "logs" the result is "logs/walk-type2.xml".
std::string confOnBody(std::string const& conf, int type, TrialSettings const& settings,
                       std::string const& folder) {
  if (conf.empty())
    return confForType(type, settings);
  if (type == 0)
    return conf;
  std::string const stem = std::filesystem::path(conf).stem().string();
  std::string const path = folder + "/" + stem + "-type" + std::to_string(type) + ".xml";
  // Absolute, because a relative include is looked up from the folder of the written file, not
  // from the working directory. The "/.." leads beside the folder: "/a/conf" and type 2 give
  // "/a/agentmodel-type2.xml".
  std::string const body =
      std::filesystem::absolute(settings.confFolder + "/../agentmodel-type" + std::to_string(type) + ".xml")
          .lexically_normal()
          .string();
  // The body's own motions (conf/motions-type<N>.xml, as conf/type<N>.xml takes them) replace the ones
  // the configuration was written with, whatever body that was.
  std::string const motions =
      std::filesystem::absolute(settings.confFolder + "/../motions-type" + std::to_string(type) + ".xml")
          .lexically_normal()
          .string();
  std::ofstream out(path, std::ios::trunc);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<conf xmlns:xi=\"http://www.w3.org/2001/XInclude\">\n"
      << "  <xi:include href=\"" << xmlText(std::filesystem::absolute(conf).string())
      << "\" xpointer=\"xpointer(/conf/*[not(self::agentmodel or self::motion)])\"/>\n"
      << "  <xi:include href=\"" << xmlText(body) << "\"/>\n";
  if (std::filesystem::exists(motions))
    out << "  <xi:include href=\"" << xmlText(motions) << "\" xpointer=\"xpointer(/motions/node())\"/>\n";
  out << "</conf>\n";
  // Closing first writes out what is still buffered, so the check covers a failed write as well as
  // a failed open.
  out.close();
  if (!out)
    throw RunFault("cannot write " + path);
  return path;
}

int robotTypeForShirt(int unum) {
  // For shirts 1 to 11 this gives four robots of type 0, three of type 1, two of type 2 and two of
  // type 3.
  return unum <= 4 ? 0 : unum <= 7 ? 1 : unum <= 9 ? 2 : 3;
}

RunResult runTrial(Trial const& trial, TrialSettings const& settings) {
  if (stopRequested())
    throw Interrupted();
  RunResult result;
  std::string const conf = confFor(trial, settings);
  // An empty name and "-" are not looked up as files. A missing configuration is reported before
  // an arena is started, with no wall time.
  if (!conf.empty() && conf != "-" && access(conf.c_str(), R_OK) != 0) {
    result.failure = "no configuration " + conf + " to play it with";
    return result;
  }
  auto const start = std::chrono::steady_clock::now();
  ArenaOptions options;
  options.program = settings.program;
  options.sync = settings.sync;
  options.hangSeconds = settings.hangSeconds;
  options.logFolder = settings.logFolder;
  options.playerFaultEndsRun = !trial.toleratesPlayerFaults;
  options.tick = settings.tick;
  try {
    Arena arena(options);
    // The inner try keeps the arena alive after a fault in the trial, so its time, events and
    // shutdown message can still be collected. Figures stored before the fault stay in the result.
    // A fault while the arena is being set up goes to the outer handler.
    try {
      // A copy, since the settings are constant and serve other runs; only the configuration
      // differs in it.
      TrialSettings played = settings;
      if (settings.robotType != 0 && trial.name != "match")
        played.conf = confOnBody(conf, settings.robotType, settings, arena.logFolder());
      trial.play(arena, played, result);
    } catch (Interrupted const&) {
      throw Interrupted(arena.shutdown());
    } catch (RunFault const& fault) {
      result.failure = fault.what();
    }
    result.simulationSeconds = arena.scene().seconds();
    // Events already quoted in the failure text are left out, so they are not reported twice.
    for (std::string const& event : arena.events())
      if (result.failure.find(event) == std::string::npos)
        result.events.push_back(event);
    if (std::string leftBehind = arena.shutdown(); !leftBehind.empty())
      result.events.push_back(leftBehind);
  } catch (Interrupted const&) {
    throw;
  } catch (RunFault const& fault) {
    result.failure = fault.what();
  }
  // Covers starting and shutting down the arena as well as the trial itself.
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

Robot const& robotOf(Arena& arena, Player const& player) {
  // The reference points into the scene's robots, which SceneGraph::read replaces with each
  // message; copy whatever is needed after reading on.
  if (Robot const* robot = arena.scene().find(player.side, player.unum))
    return *robot;
  // Its connection may close a moment before its end can be collected.
  for (int tries = 0; tries < 20 && player.status == Player::Status::Playing; ++tries) {
    // Sleeps 20 times 50 ms, one second in all, before the player is said to have left the field
    // while still playing.
    arena.check();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (player.status != Player::Status::Playing)
    throw RunFault(player.label + " " + statusName(player.status) + ": " + player.what);
  throw RunFault(player.label + " left the field");
}

void placeRobot(Arena& arena, Player const& player, double x, double y, double heading,
                double settleSeconds) {
  Robot const& robot = robotOf(arena, player);
  // Dropped from a little above where it stands, so no foot starts in the ground whatever its type.
  double const z = robot.standing() ? robot.torso.z + 0.02 : 0.5;
  // The height follows the robot's present posture: a standing torso at 0.38 m is set to 0.40 m, a
  // robot not standing to 0.5 m. It is worked out before run(), which may replace the robot
  // referred to.
  arena.send(command::moveRobot(player.side, player.unum, x, y, z, heading));
  arena.run(settleSeconds);
}

void setPlayMode(Arena& arena, std::string const& name) {
  // An unknown name gives -1, which no mode in the table has, so the wait below would run out and
  // throw.
  int const wanted = playModeNumber(name);
  arena.send(command::playMode(name));
  // The command acts in the next cycle; a few monitor steps at most.
  if (!arena.run(2.0, [wanted](Scene const& scene) { return scene.playMode == wanted; }))
    throw RunFault("the server did not take the play mode " + name);
}

// Takes away the nearest multiple of a full turn, so differences of headings come out the short
// way: from 3 to -3 is -6, which gives about 0.28.
double wrapAngle(double angle) {
  return std::remainder(angle, 2 * M_PI);
}

} // namespace trials
