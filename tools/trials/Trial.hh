#ifndef TRIALS_TRIAL_HH
#define TRIALS_TRIAL_HH

#include "trials/Arena.hh"
#include "trials/Scene.hh"

#include <functional>
#include <string>
#include <vector>

namespace trials {

/// What every run of a trial is given.
struct TrialSettings {
  /// The player program.
  std::string program;
  /// The player's configuration file; empty: the trial's own (confFolder/<trial>.xml), or the
  /// player's shipped one for trials that have none of their own.
  std::string conf;
  /// The other team's configuration in a match; empty: the same as the first team's.
  std::string opponentConf;
  /// Where the trials' own configurations are.
  std::string confFolder;
  /// The robot type (0-3) the trials but the match play on: the configuration on that type's body
  /// with its own motions (confOnBody).
  int robotType = 0;
  /// Where the kick trial puts the ball, metres from the player's spot as it faces: ahead, left.
  double ballAhead = 0.2;
  double ballLeft = 0;
  /// The get-up trials join a second player of the same team, type and configuration this far from
  /// the first (ahead, left), facing as it does: it tips over with the first, as two players that
  /// met at the ball do. Only the first is measured.
  bool pair = false;
  double pairAhead = 0;
  double pairLeft = 0;
  bool sync = true;
  double hangSeconds = 20;
  /// Game seconds a match runs.
  double gameSeconds = 120;
  /// Where a run keeps the players' output and the server's log; empty: nowhere.
  std::string logFolder;
  /// Progress while a run reads on (at most once a wall second).
  std::function<void(Scene const&)> tick;
};

/// One measured value of a run.
struct Figure {
  std::string name;
  std::string unit;
  double value = 0;
};

/// What a match measured of one player.
struct PlayerFigures {
  std::string label;
  int type = 0;
  /// "playing" to the end, or how it stopped (exited, crashed, hung, never on the field).
  std::string status;
  std::string what;
  int falls = 0;
  /// Falls it got up from by itself.
  int getUps = 0;
  /// Longest time a fall kept it down (until up, moved off or the end); 0 without a fall.
  double longestDownSeconds = 0;
  /// CPU time per server cycle while the game ran, in milliseconds; negative when unknown.
  double cpuPerCycleMs = -1;
  /// Of it in system mode, in milliseconds; negative when unknown.
  double systemPerCycleMs = -1;
  /// Waits for the processor given up per server cycle (one per blocking read that waited).
  double waitsPerCycle = -1;
  /// Resident memory at the end, in MiB; negative when unknown.
  double residentMiB = -1;
};

struct RunResult {
  /// Why the run could not be measured; empty when it was.
  std::string failure;
  std::vector<Figure> figures;
  std::vector<PlayerFigures> players;
  /// What happened to players on the way (reported, not failures).
  std::vector<std::string> events;
  /// Remarks on the result ("did not walk 10 m").
  std::vector<std::string> notes;
  double wallSeconds = 0;
  double simulationSeconds = 0;

  bool failed() const { return !failure.empty(); }
  /// The figure of that name; NaN when the run has none.
  double figure(std::string const& name) const;
  void add(std::string const& name, std::string const& unit, double value) {
    figures.push_back({name, unit, value});
  }
};

struct Trial {
  std::string name;
  /// One line: what it measures.
  std::string description;
  int defaultRuns = 5;
  /// Plays one run in the arena: sets the scene, starts the player(s), measures.
  std::function<void(Arena&, TrialSettings const&, RunResult&)> play;
  /// Match-like: players that fail are reported, the run goes on.
  bool toleratesPlayerFaults = false;
  /// Whether it plays a configuration of its own (else the player's shipped one).
  bool ownConf = true;
};

/// Every trial the tool knows, in the order "all" runs them.
std::vector<Trial> const& allTrials();
Trial const* findTrial(std::string const& name);

/// The configuration a run of the trial uses; empty: the player's shipped one.
std::string confFor(Trial const& trial, TrialSettings const& settings);
/// The same for a robot of another type than the shipped configuration's (1 to 4): the trials'
/// configuration "type<N>.xml".
std::string confForType(int type, TrialSettings const& settings);
/// The robot type a team's shirt number plays on: four types (shirts 1-4, 5-7, 8-9, 10-11), within
/// the league's rules (at most seven of one type and nine of two, at least three types).
int robotTypeForShirt(int unum);
/// A team's configuration on robot type N's body: the shipped one (conf empty) as confForType gives
/// it; a configuration of its own as it is on type 0, else in a file written into folder that takes
/// everything of it but its body and adds that type's body (the shipped agentmodel-type<N>.xml
/// beside the trials' folder). Throws RunFault when the file cannot be written.
std::string confOnBody(std::string const& conf, int type, TrialSettings const& settings,
                       std::string const& folder);

/// One run of a trial on a server of its own; a fault ends it as a failed run, never as an
/// exception (an interruption by the person excepted: Interrupted is passed on, after everything
/// the run started has been stopped; after a stop request it starts nothing).
RunResult runTrial(Trial const& trial, TrialSettings const& settings);

/// The team name single-player trials play under.
extern char const* const s_trialTeam;

} // namespace trials

#endif
