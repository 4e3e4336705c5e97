#ifndef NALT_TRAINER_HH
#define NALT_TRAINER_HH

#include "Behavior/Behavior.hh"
#include "Types/Types.hh"

#include <Eigen/Core>
#include <string>

namespace nalt {

/// Repeats an experiment for tuning: puts the player and the ball back through the simulator's
/// monitor port, lets the behaviours of its one slot play for a fixed time, ends the run, pauses and
/// starts again from freshly drawn start positions, until its number of runs is made; then it stops
/// the agent. Subclasses measure the runs through onRunStart, onStep and onRunEnd.
///
/// Parameters: "/host", the monitor's host (one word; this machine's IPv4 address when absent), and
/// "/settings", entries of a key, "=" and its value:
///   ballStartPos = X Y Z , X Y Z      the range the ball's start position is drawn from (field frame)
///   ballStartVel = X Y Z , X Y Z      the same for its velocity
///   agentStartPos = X Y A , X Y A     the same for the player's beam: x, y and facing angle (degrees)
///   runTime = SECONDS                 length of a run (10)
///   runs = N                          runs to make; 0 or less: no end (the default)
///   playMode = NAME                   the server's name of the mode a run is played in (PlayOn)
/// Reading ends at the first entry that cannot be read; the entries before it hold.
class Trainer : public Behavior {
public:
  /// What the trainer does in a cycle (update moves it on by the WorldModel time).
  enum State { RESET = 0, BEAM = 1, PLACE_BALL = 2, SETTLE = 3, RUN = 4, END = 5, PAUSE = 6 };

  /// Connects to the monitor port (TrainerSocketComm::port) of the configured host, replacing the
  /// link of an earlier trainer; a failure to connect passes out as std::runtime_error.
  Trainer(std::string const& id, std::string const& behaviorTreeId);

  /// Sends what the last cycle queued on the monitor link, drains the link, and moves the run on.
  void update() override;
  /// The commands of the state; during a run, onStep and then the slot's behaviours, whose result
  /// it gives (true otherwise).
  bool achieveGoal() override;

  /// The run has started: the player and the ball are where the run starts.
  virtual void onRunStart() {}
  /// The run has ended, by its time or because d_runDone was set.
  virtual void onRunEnd() {}
  /// Each cycle of a run, before the slot's behaviours.
  virtual void onStep() {}

  /// Queues for every joint a speed of -0.1 times its angle: the body relaxes toward its zero pose.
  void resetJoints();
  /// Reads a settings text (the grammar above) into the trainer.
  void applySettings(std::string const& text);

  int d_state;
  /// Runs begun so far.
  int d_runCount;
  Eigen::Vector3d d_ballStartPosMin;
  Eigen::Vector3d d_ballStartPosMax;
  Eigen::Vector3d d_ballStartVelMin;
  Eigen::Vector3d d_ballStartVelMax;
  /// x, y and the beam's facing angle.
  Eigen::Vector3d d_agentStartPosMin;
  Eigen::Vector3d d_agentStartPosMax;
  /// Drawn from the ranges at each reset.
  Eigen::Vector3d d_ballStartPos;
  Eigen::Vector3d d_ballStartVel;
  Eigen::Vector3d d_agentStartPos;
  double d_runTime;
  int d_runs;
  /// WorldModel time (single precision) at which the current run started; -1 before the first update.
  double d_runStart;
  /// Set by a subclass to end the run at the next update.
  bool d_runDone;
  /// Set when the ball is placed.
  Types::PlayMode d_playMode;

private:
  void drawStartValues();
  /// Beams as the framework's Beam does: to where the server puts the player, the localiser told.
  void beam();
};

} // namespace nalt

#endif
