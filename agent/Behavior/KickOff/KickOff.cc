/*
 * Gates the kick-off by play mode first and then by the agent's distance from the field's origin.
 */
#include "Behavior/KickOff/KickOff.hh"

#include "Localizer/Localizer.hh"
#include "WorldModel/WorldModel.hh"

#include <cmath>

namespace vorn {

KickOff::KickOff(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("KickOff", id, behaviorTreeId) {
  buildStepTree({1});
}

KickOff::~KickOff() = default;

nalt::ConfidenceInterval KickOff::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  if (nalt::SWorldModel::getInstance().getPlayMode() != nalt::Types::KICKOFF_US)
    return capable(false);
  Eigen::Vector3d me = nalt::Singleton<nalt::Localizer>::getInstance().getMe()->getPositionGlobal(true);
  // Height is left out of the distance, and exactly 1 m is already too far.
  return capable(std::hypot(me.x(), me.y()) < 1.0);
}

} // namespace vorn
