#include "Behavior/WalkTimeTrainer/WalkTimeTrainer.hh"

#include "Clock/Clock.hh"
#include "Localizer/Localizer.hh"

#include <iostream>

namespace vorn {

namespace {

Eigen::Vector3d centreLocal() {
  return nalt::Singleton<nalt::Localizer>::getInstance().globalToLocal(Eigen::Vector3d::Zero());
}

double now() {
  return nalt::SClock::getInstance().getTime();
}

} // namespace

WalkTimeTrainer::WalkTimeTrainer(std::string const& id, std::string const& behaviorTreeId)
    : Trainer(id, behaviorTreeId), d_target(Eigen::Vector3d::Zero()), d_startTime(0), d_endTime(0) {}

void WalkTimeTrainer::onRunStart() {
  d_startTime = now();
  d_target = centreLocal();
  d_endTime = 0;
}

void WalkTimeTrainer::onStep() {
  if (d_endTime != 0)
    return;
  // Measured in the ground plane: the torso's height above the centre does not count.
  Eigen::Vector3d centre = centreLocal();
  if (centre.head<2>().norm() < 0.5) {
    d_runDone = true;
    d_endTime = now();
  }
}

void WalkTimeTrainer::onRunEnd() {
  // Not reached within the run: the walk took the whole run.
  if (d_endTime == 0)
    d_endTime = now();
  std::cout << "dt: " << d_target << " " << d_endTime - d_startTime << std::endl;
}

} // namespace vorn
