/*
 * Decides from positions alone whether a hurried clearance is called for. getCapability rules out
 * play modes first, then tests the ball, the two goals and the nearest opponent in turn, and each
 * failed test ends the query. Only a query that passes them all stores the opponent's position and
 * draws the scene.
 */
#include "Behavior/PanicKick/PanicKick.hh"

#include "Util/Util.hh"

#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Shape/Shapes.hh"
#include "WorldModel/WorldModel.hh"

#include <cmath>

namespace vorn {

PanicKick::PanicKick(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("PanicKick", id, behaviorTreeId), d_opponent(Eigen::Vector3d::Zero()) {
  d_maxDistance = getConfParam<double>("/distance/@max", 0.35);
  buildStepTree({1});
}

PanicKick::~PanicKick() = default;

nalt::ConfidenceInterval PanicKick::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  using T = nalt::Types;
  switch (nalt::SWorldModel::getInstance().getPlayMode()) {
  case T::KICKOFF_THEM:
  case T::KICKOFF_US:
  case T::FREEKICK_THEM:
  case T::GOAL_KICK_THEM:
  case T::CORNER_KICK_THEM:
    return capable(false);
  default:
    break;
  }
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d ball = localizer.getBall()->getPositionLocal(true);
  // The same limit is used again around the ball for the opponent, so with 0.35 m the two players
  // can be up to 0.7 m apart on the ground. A distance that is not a number refuses.
  if (!(ball.norm() <= d_maxDistance))
    return capable(false);
  // This distance is measured from the agent, not from the ball.
  Eigen::Vector3d goal = localizer.getTheirGoalMidpointLocal();
  if (!(std::hypot(goal.x(), goal.y()) >= 3.0))
    return capable(false);
  // Our goal on the ball's side of the agent: a hurried kick could go our way.
  if (nalt::Math::atSameSideOf(Eigen::Vector3d::Zero(), ball, localizer.getOurGoalMidpointLocal()))
    return capable(false);
  nalt::rf<nalt::PlayerInfo> opponent = Util::getClosestOpponentToLocal(ball);
  if (!opponent)
    return capable(false);
  Eigen::Vector3d near = opponent->getPositionLocal(true);
  if (!(std::hypot(near.x() - ball.x(), near.y() - ball.y()) <= d_maxDistance))
    return capable(false);
  // Stored in field coordinates, so it stays meaningful after the agent moves; refused queries
  // leave the earlier value.
  d_opponent = opponent->getPositionGlobal(true);

  nalt::Debugger& debugger = nalt::Singleton<nalt::Debugger>::getInstance();
  if (debugger.isEnabled()) {
    Eigen::Vector4d const colour(1, 0, 0, 0.4);
    Eigen::Vector3d ballGlobal = localizer.getBall()->getPositionGlobal(true);
    debugger.draw(new nalt::FilledCircle(ballGlobal, d_maxDistance, colour, "Panic"));
    debugger.draw(new nalt::Circle(d_opponent, 0.05, colour, "Panic", 2.0f));
    debugger.draw(new nalt::LineSegment(d_opponent, ballGlobal, colour, "Panic", 2.0f));
    debugger.draw(
        new nalt::LineSegment(localizer.getMe()->getPositionGlobal(true), ballGlobal, colour, "Panic", 2.0f));
  }
  return capable(true);
}

} // namespace vorn
