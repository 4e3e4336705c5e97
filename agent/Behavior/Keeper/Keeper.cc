/*
 * Places the keeper on a circle of radius d_guardDist around the midpoint of its own goal, towards
 * the spot where the ball will come to rest. When an opponent has the ball and its facing is
 * known, the line of that facing through the resting point is used to choose the place instead.
 * The result is then adjusted for both goal posts and the field limits before it becomes a walk
 * goal.
 */
#include "Behavior/Keeper/Keeper.hh"

#include "Predictor/Predictor.hh"
#include "Util/Util.hh"

#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Shape/Round.hh"

namespace vorn {

Keeper::Keeper(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("Keeper", id, behaviorTreeId), d_guardDist(getConfParam<double>("/guarddist", 1.5)),
      d_out("Type", "Walk", {"TargetPosX", "TargetPosY", "TargetPosZ", "FaceDirX", "FaceDirY", "FaceDirZ"}) {
  buildStepTree({1});
}

nalt::rf<nalt::StateNode> Keeper::generateGoal(unsigned, unsigned) {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d rest = Predictor::ballEndPosLocal(true);
  Eigen::Vector3d ball = localizer.getBall()->getPositionLocal(true);
  Eigen::Vector3d goal = localizer.getOurGoalMidpointLocal();
  goal.z() = 0;

  // A ball coming to rest on the goal midpoint leaves no direction: guard straight out into the field.
  Eigen::Vector3d forward = localizer.getForwardDirLocal();
  forward.z() = 0;
  // If the ball rests at (3, 4) from the goal midpoint, the direction is (0.6, 0.8), and 1.5 m
  // along it puts the target (0.9, 1.2) from the midpoint.
  Eigen::Vector3d target = goal + d_guardDist * Util::normalizedOr(rest - goal, Util::normalizedOr(forward));

  nalt::rf<nalt::PlayerInfo> holder = Util::s_possessor;
  if (holder && holder->isOpponent) {
    // Across the line the holder would kick along; an unknown facing gives no line.
    if (Util::facingKnown(*holder))
      nalt::Math::intersectLineCircle(target, rest, Util::facingLocal(*holder), goal, d_guardDist);
  }

  // The second post is tested only when the first test returns false.
  if (!Util::checkAvoid(target, target, localizer.getObject(nalt::Types::GOAL1US), 0.35))
    Util::checkAvoid(target, target, localizer.getObject(nalt::Types::GOAL2US), 0.35);
  // Comes last so that it also covers a target the post tests have moved.
  Util::putIntoFieldLocal(target, 0.3);

  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  if (debugger.isEnabled())
    debugger.draw(new nalt::Circle(localizer.localToGlobal(target, true), 0.1, Eigen::Vector4d(1, 0.5, 0, 1),
                                   "Keeper", 2));

  d_out.setVector(0, target);
  d_out.setVector(3, ball);
  return d_out.goal();
}

} // namespace vorn
