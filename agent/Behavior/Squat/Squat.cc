/*
 * Decides from the play mode, the ball's predicted path and the foot forces whether a squat is
 * possible at this moment. getCapability asks the cheap play mode question first, then hands ball,
 * resting point and foot forces to ballPassesBeside, which works on its arguments alone. Nothing
 * is remembered between calls, so the answer can change from one to the next.
 */
#include "Behavior/Squat/Squat.hh"

#include "AgentModel/AgentModel.hh"
#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Predictor/Predictor.hh"
#include "Shape/Round.hh"
#include "WorldModel/WorldModel.hh"

#include <cmath>

namespace vorn {

namespace {

// Modes not listed count as allowed, so a newly added play mode permits the squat until it is
// named here.
bool playModeAllowsSquat(nalt::Types::PlayMode mode) {
  using nalt::Types;
  switch (mode) {
  case Types::BEFORE_KICKOFF:
  case Types::KICKOFF_US:
  case Types::KICKOFF_THEM:
  case Types::GOAL_KICK_THEM:
  case Types::GOAL_KICK_US:
  case Types::FREEKICK_US:
    return false;
  default:
    return true;
  }
}

} // namespace

Squat::Squat(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("Squat", id, behaviorTreeId) {
  buildStepTree({1});
}

Squat::~Squat() = default;

bool Squat::ballPassesBeside(Eigen::Vector3d const& ball, Eigen::Vector3d const& rest,
                             Eigen::Vector3d const& footForceLeft, Eigen::Vector3d const& footForceRight,
                             Eigen::Vector3d& closest) {
  // Also false for a position that is not a number.
  if (!(rest.y() <= -0.2 && ball.y() >= 0))
    return false;
  // The two points differ (one is in front, the other behind), so the path has a direction.
  closest = nalt::Math::linePointClosestToPoint(ball, rest - ball, Eigen::Vector3d::Zero(), true);
  double distance = closest.norm();
  // Written as a negated range so that a distance that is not a number is rejected too. A ball at
  // (0.3, 1) resting at (0.3, -1) comes nearest at (0.3, 0): 0.3 passes, and x above 0 then asks
  // for weight on the left foot alone.
  if (!(distance >= 0.2 && distance <= 0.4))
    return false;
  // Any force other than exactly zero counts as load, so standing on both feet, or on neither,
  // fails both side tests below.
  bool leftLoaded = footForceLeft.norm() != 0;
  bool rightLoaded = footForceRight.norm() != 0;
  // The robot squats onto the foot it stands on, away from the ball's side.
  if (closest.x() > 0)
    return leftLoaded && !rightLoaded;
  if (closest.x() < 0)
    return !leftLoaded && rightLoaded;
  return true;
}

nalt::ConfidenceInterval Squat::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  nalt::Localizer& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  nalt::WorldModel& world = nalt::SWorldModel::getInstance();
  nalt::AgentModel& body = nalt::SAgentModel::getInstance();
  nalt::Debugger& debugger = nalt::SDebugger::getInstance();

  if (!playModeAllowsSquat(world.getPlayMode()))
    return capable(false);
  Eigen::Vector3d ball = localizer.getBall()->getPositionLocal(true);
  // Left unset here: ballPassesBeside writes it before it can return true, and it is read only
  // after that.
  Eigen::Vector3d closest;
  if (!ballPassesBeside(ball, Predictor::ballEndPosLocal(true), body.getFootForceLeft(),
                        body.getFootForceRight(), closest))
    return capable(false);
  if (debugger.isEnabled())
    debugger.draw(new nalt::Circle(closest, 0.25, Eigen::Vector4d(1, 1, 1, 1), "Squat", 2.0f));
  return capable(true);
}

} // namespace vorn
