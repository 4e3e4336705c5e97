/*
 * Turns the words of the command line into an Options value and keeps the usage text that
 * describes them. parseOptions copies the caller's defaults, walks the arguments once from left to
 * right, and lets each accepted option overwrite its setting, so the last of a repeated option
 * wins. The two small parsers check the text of numbers and of X,Y pairs before the loop steps
 * past it. The first argument that fits nothing ends the walk with options.error set. Rules that
 * join several options are checked after the walk, because options and trial names may come in any
 * order.
 */
#include "trials/Options.hh"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace trials {

// The extern declaration in Options.hh gives this constant external linkage; without it a const at
// namespace scope would be private to this file. The defaults and limits quoted in the text are
// typed by hand, so a change to s_pairApart or to the range of --type must be repeated here.
char const* const s_usage =
    "usage: vorntrial [options] TRIAL...\n"
    "Measures the player on the league's server (a server of its own for every run).\n"
    "Trials: stand walk turn getup-front getup-back getup-side getup-side-left kick match, or all\n"
    "(every one but match).\n"
    "  -n, --runs N      runs per trial (default 5, match 1)\n"
    "  --player PATH     the player program (default: vornagent beside this program, else the one\n"
    "                    built with it)\n"
    "  --conf FILE       the player's configuration for every run (default: the trial's own,\n"
    "                    trials/TRIAL.xml of the configuration folder; stand and match play the\n"
    "                    shipped one, a match's shirts 5-7, 8-9, 10-11 on robot types 1, 2, 3)\n"
    "  --opponent-conf FILE\n"
    "                    the match's right team plays FILE instead (on the same robot types),\n"
    "                    for example trials/standing-team.xml: eleven players that only stand\n"
    "  --type N          plays the trials on robot type N's body (0-3) with that body's own\n"
    "                    motions (conf/motions-type<N>.xml); not the match, whose shirts have theirs\n"
    "  --ball X,Y        the kick trial's ball X m ahead of the player and Y m to its left\n"
    "                    (default 0.2,0; behind or beside it: how it comes back for the kick)\n"
    "  --pair X,Y        the get-up trials: a second player of the same type and configuration\n"
    "                    X m ahead and Y m to the left of the first (0.2 m away at least), facing\n"
    "                    as it does, tips over with it; only the first is measured\n"
    "  --real-time       the server at 50 cycles a second instead of sync mode\n"
    "  --game-time S     game seconds of a match (default 120)\n"
    "  --csv FILE        also write every figure to FILE as comma-separated values\n"
    "  --logs DIR        keep each run's player output and server log in DIR/TRIAL-RUN/ (a match\n"
    "                    also its falls: when, where, what was near, how each ended)\n"
    "  --hang-time S     wall seconds without progress before a player counts as hung (default 20)\n"
    "  -h, --help        this text\n";

namespace {

bool number(std::string const& text, double& value) {
  char* end = nullptr;
  // strtod stops at the first character it cannot use, so "12x" leaves end at the x and is
  // refused, and an empty text leaves end at its start.
  value = std::strtod(text.c_str(), &end);
  // The range test also turns away what strtod reads from "nan" and "inf": every comparison with
  // NaN is false, and infinity is not below 1e7.
  return end != text.c_str() && *end == '\0' && value > 0 && value < 1e7;
}

/// "X,Y": two finite numbers within 5 m.
bool spot(std::string const& text, double& x, double& y) {
  // For "0.5,-1" the first strtod stops at the comma, the second starts just after it and must
  // reach the end of the text. A blank before the comma is refused, one after it is skipped by
  // strtod. NaN fails the comparisons with 5.
  char* end = nullptr;
  x = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != ',')
    return false;
  char const* second = end + 1;
  y = std::strtod(second, &end);
  return end != second && *end == '\0' && std::abs(x) <= 5 && std::abs(y) <= 5;
}

/// Nearer, the two robots would start inside each other.
constexpr double s_pairApart = 0.2;

} // namespace

Options parseOptions(std::vector<std::string> const& args, TrialSettings const& defaults) {
  Options options;
  options.settings = defaults;
  TrialSettings& settings = options.settings;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string const& arg = args[i];
    // An option that needs a value but comes last fails its own branch through this flag and falls
    // down to the error at the end of the chain.
    bool const hasValue = i + 1 < args.size();
    double value = 0;
    if (arg == "-h" || arg == "--help") {
      // Help returns at once, so the arguments after it are not looked at and the checks below the
      // loop do not run.
      options.help = true;
      return options;
    } else if ((arg == "-n" || arg == "--runs") && hasValue && number(args[i + 1], value) && value < 10000) {
      // The cast drops a fraction: "2.5" gives 2 runs. Options whose value is checked look at
      // args[i + 1] first and step over it only here, once it is accepted.
      options.runs = static_cast<int>(value);
      ++i;
    } else if (arg == "--player" && hasValue) {
      settings.program = args[++i];
    } else if (arg == "--conf" && hasValue) {
      // The path is resolved against the tool's current folder, and the file need not exist for
      // that.
      settings.conf = std::filesystem::absolute(args[++i]).string();
    } else if (arg == "--opponent-conf" && hasValue) {
      settings.opponentConf = std::filesystem::absolute(args[++i]).string();
    } else if (arg == "--type" && hasValue && args[i + 1].size() == 1 && args[i + 1][0] >= '0' &&
               args[i + 1][0] <= '3') {
      // Exactly one digit got this far, so subtracting '0' gives its number: '2' becomes 2. "4"
      // and "02" are refused.
      settings.robotType = args[++i][0] - '0';
    } else if (arg == "--ball" && hasValue && spot(args[i + 1], settings.ballAhead, settings.ballLeft)) {
      ++i;
    } else if (arg == "--pair" && hasValue && spot(args[i + 1], settings.pairAhead, settings.pairLeft) &&
               std::hypot(settings.pairAhead, settings.pairLeft) >= s_pairApart) {
      // The distance is measured straight across: 0.15,0.15 is about 0.21 m away and passes,
      // 0.1,0.1 is about 0.14 m and does not. spot has by then written into settings even when the
      // distance is refused, so settings mean nothing once options.error is set.
      settings.pair = true;
      ++i;
    } else if (arg == "--real-time") {
      settings.sync = false;
    } else if (arg == "--game-time" && hasValue && number(args[i + 1], value)) {
      settings.gameSeconds = value;
      ++i;
    } else if (arg == "--hang-time" && hasValue && number(args[i + 1], value)) {
      settings.hangSeconds = value;
      ++i;
    } else if (arg == "--csv" && hasValue) {
      options.csvPath = args[++i];
    } else if (arg == "--logs" && hasValue) {
      options.logs = args[++i];
    } else if (arg == "all") {
      // The chosen trials are pointers to the elements of allTrials(), not copies, so those
      // elements must outlive the Options. Naming a trial twice, or beside "all", puts it in the
      // list twice.
      for (Trial const& trial : allTrials())
        if (!trial.toleratesPlayerFaults)
          options.chosen.push_back(&trial);
    } else if (Trial const* trial = findTrial(arg)) {
      options.chosen.push_back(trial);
    } else {
      // The message names the option, not its value: "--type 4" gives "bad option or value:
      // --type", while a mistyped "wlak" gives "no trial wlak".
      options.error = (!arg.empty() && arg[0] == '-' ? "bad option or value: " : "no trial ") + arg;
      return options;
    }
  }
  if (options.chosen.empty()) {
    options.error = "no trial named";
    return options;
  }
  // One match among the trials is enough for --opponent-conf, but --pair needs every chosen trial
  // to be a get-up: "--pair 1,0 getup-back walk" is refused.
  bool match = false;
  bool allGetUps = true;
  for (Trial const* trial : options.chosen) {
    match = match || trial->name == "match";
    allGetUps = allGetUps && trial->name.rfind("getup-", 0) == 0;
  }
  // The first broken rule gives the message. Type 0 passes beside a match, as only another type is
  // refused there.
  if (!settings.opponentConf.empty() && !match)
    options.error = "--opponent-conf is for the match only";
  else if (settings.pair && !allGetUps)
    options.error = "--pair is for the get-up trials only";
  else if (settings.robotType != 0 && match)
    options.error = "--type is not for the match: its shirts play on types 0-3 already";
  return options;
}

} // namespace trials
