#ifndef VORN_STEPTIME_HH
#define VORN_STEPTIME_HH

#include "Behavior/Behavior.hh"
#include "WorldModel/WorldModel.hh"

namespace vorn {

/// Seconds since the behaviour's current step began: the game state's time, taken in single
/// precision as the motions' timings were tuned with, minus the step's start. Before the behaviour
/// has started (start 0) it is the game state's time itself.
inline double secondsInStep(nalt::Behavior const& behavior) {
  double now = static_cast<float>(nalt::SWorldModel::getInstance().getTime());
  return now - behavior.d_curStepStart;
}

} // namespace vorn

#endif
