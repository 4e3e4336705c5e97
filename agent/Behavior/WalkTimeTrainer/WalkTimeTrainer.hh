#ifndef VORN_WALKTIMETRAINER_HH
#define VORN_WALKTIMETRAINER_HH

#include "Behavior/Trainer/Trainer.hh"

#include <Eigen/Core>
#include <string>

namespace vorn {

/// Times the walk from the player's start position to the centre of the field: the walking
/// behaviour under test is the trainer's child, a run ends as soon as the player is within 0.5 m
/// of the centre, and each run prints "dt: ", the centre's place relative to the player at the start
/// and the seconds the walk took (the whole run time when the centre was not reached). The
/// parameters are the trainer's.
class WalkTimeTrainer : public nalt::Trainer {
public:
  WalkTimeTrainer(std::string const& id, std::string const& behaviorTreeId);

  void onRunStart() override;
  void onStep() override;
  void onRunEnd() override;

  /// The field centre in the agent-local frame at the start of the run: the way to walk.
  Eigen::Vector3d d_target;
  /// Clock times of the run's start and of reaching the centre (0 until then).
  double d_startTime;
  double d_endTime;
};

} // namespace vorn

#endif
