/*
 * Turns the game time into two sine waves, so the head's targets depend on the clock alone and no
 * sweep state is kept.
 */
#include "Behavior/LookAround/LookAround.hh"

#include "WorldModel/WorldModel.hh"

#include <cmath>

namespace vorn {

LookAround::LookAround(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("LookAround", id, behaviorTreeId), d_pan({"Angle", "Gain"}, 0.2),
      d_tilt({"Angle", "Gain"}, 0.2), d_other({"Gain"}, 0.2) {
  buildStepTree({2});
}

nalt::rf<nalt::StateNode> LookAround::generateGoal(unsigned, unsigned slot) {
  double t = static_cast<float>(nalt::SWorldModel::getInstance().getTime());
  if (slot == 0) {
    d_pan.set(0, std::sin(2 * M_PI * 0.5 * t) * 120 / 180 * M_PI);
    return d_pan.goal();
  }
  if (slot == 1) {
    // At t = 0.125 s the sine is 1 and the angle about -0.11 rad; the lowest is about -0.89.
    d_tilt.set(0, std::sin(2 * M_PI * 2 * t) * 22.5 / 180 * M_PI - 0.5);
    return d_tilt.goal();
  }
  // No third joint to point: the gain alone.
  return d_other.goal();
}

} // namespace vorn
