/*
 * Decides whether the one Kick in the slot may fire, given where the ball is and how the agent
 * stands. The Kick is looked up once and kept, since its azimuth and distance feed the pass
 * scoring. Cheap tests on distance and heading come before that scoring.
 */
#include "Behavior/ReflexKick/ReflexKick.hh"

#include "Behavior/Pass/Pass.hh"

#include "Localizer/Localizer.hh"
#include "Math/Math.hh"

#include <cmath>
#include <iostream>
#include <stdexcept>

namespace nalt {

ReflexKick::ReflexKick(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("ReflexKick", id, behaviorTreeId), d_resolved(false) {
  buildStepTree({1});
}

ReflexKick::~ReflexKick() = default;

void ReflexKick::update() {
  if (!d_resolved)
    resolveKick();
}

void ReflexKick::resolveKick() {
  rf<AST::Node> slot = d_tree->getChild(0)->getChild(0);
  if (slot->empty())
    throw std::runtime_error("ReflexKick: No child behavior in slot 0.");
  if (slot->size() > 1)
    throw std::runtime_error("ReflexKick: Too many child behaviors.");
  rf<BehaviorNode> node = rf_dynamic_cast<BehaviorNode>(slot->getChild(0));
  if (!node)
    throw std::runtime_error("ReflexKick: Child in slot 0 must be a behavior node.");
  rf<vorn::Kick> kick = rf_dynamic_cast<vorn::Kick>(node->d_behavior);
  if (!kick)
    throw std::runtime_error("ReflexKick: Child in slot 0 must be a kick behavior.");
  // Reached only after every check has passed, so a bad slot throws again on the next call.
  d_kick = kick;
  d_resolved = true;
}

ConfidenceInterval ReflexKick::getCapability(rf<StateNode>, rf<StateNode>) {
  // The engine updates a child before it rates it; a caller that did not gets the same checks.
  if (!d_resolved)
    resolveKick();
  Localizer const& localizer = Singleton<Localizer>::getInstance();
  Eigen::Vector3d ball = localizer.getBall()->getPositionGlobal(true);
  Eigen::Vector3d me = localizer.getMe()->getPositionGlobal(true);
  // Written as a negation so that a not-a-number distance refuses as well.
  if (!((ball - me).norm() <= 1))
    return capable(false);

  Eigen::Vector3d forward = localizer.rotateLocalToGlobal(Eigen::Vector3d(0, 1, 0));
  double kickAzimuth = Math::cartesianToPolar(forward)(1) + d_kick->getKickAzimuth();
  // The heading from the field's +x: beyond a quarter turn the ball would go back toward our line.
  double heading = Math::normalizeAngle(kickAzimuth + M_PI / 2);
  // Azimuth 0 points along +y, so a kick along +x has azimuth -90 degrees and heading 0, while one
  // along -x gives 180 and is refused.
  if (!(std::abs(heading) <= M_PI / 2))
    return capable(false);

  rf<PlayerInfo> receiver;
  double score = vorn::Pass::calculatePassAngleScore(kickAzimuth, 1.0, ball, d_kick->getKickDist(), receiver);
  if (score > 0.5)
    std::cout << "ReflexKick capability " << score << std::endl;
  // Negative scores count as capable: one upright opponent 1 m beyond the pass's end, with no
  // team-mates about, gives -0.75.
  return capable(score != 0);
}

} // namespace nalt
