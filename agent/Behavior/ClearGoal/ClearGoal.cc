/*
 * Decides when a ball near our goal should be kicked away and in which direction. getCapability()
 * judges the place where the ball will come to rest, while generateGoal() fixes a field point on
 * its first call and aims at it from then on. d_clearingPoint is the only state carried between
 * calls, and reset() must clear it before a new clearance can choose afresh.
 */
#include "Behavior/ClearGoal/ClearGoal.hh"

#include "Predictor/Predictor.hh"
#include "Util/Util.hh"

#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Shape/Lines.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// A chosen point has z 0, so the sign of z alone tells whether there is one.
Eigen::Vector3d const unchosen(0, 0, -1);

} // namespace

ClearGoal::ClearGoal(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("ClearGoal", id, behaviorTreeId), d_chargeDist(getConfParam<double>("/chargedist", 3)),
      d_zoneLength(getConfParam<double>("/chargezone/@length", 2.5)),
      d_zoneWidth(getConfParam<double>("/chargezone/@width", 2.5)), d_clearingPoint(unchosen),
      d_takeGoalKick(getConfParam<int>("/takegoalkick", 1) == 1),
      d_out("Type", "Kick", {"TargetKickDirX", "TargetKickDirY", "TargetKickDirZ"}) {
  buildStepTree({1, 1});
}

void ClearGoal::reset() {
  nalt::Behavior::reset();
  d_clearingPoint = unchosen;
}

nalt::ConfidenceInterval ClearGoal::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  if (nalt::SWorldModel::getInstance().getPlayMode() == nalt::Types::GOAL_KICK_US && !d_takeGoalKick)
    return capable(false);
  // A ball rolling past the agent is better stopped than chased.
  Eigen::Vector3d passing;
  if (Util::checkBallPasses(passing))
    return capable(false);
  Eigen::Vector3d fromGoal = Predictor::ballEndPosGlobal(true) -
                             nalt::Singleton<nalt::Localizer>::getInstance().getOurGoalMidpointGlobal();
  fromGoal.z() = 0;
  // Either test is enough. A rest point 2.4 m off along both axes is about 3.39 m away, outside
  // the default circle but inside the default rectangle.
  bool near = fromGoal.norm() < d_chargeDist ||
              (std::fabs(fromGoal.x()) < d_zoneLength && std::fabs(fromGoal.y()) < d_zoneWidth);
  if (!near)
    return capable(false);
  return capable(Util::otherTeamMateCloserTo(Predictor::ballEndPosLocal(true), false, 0.6, false) == 0);
}

nalt::rf<nalt::StateNode> ClearGoal::generateGoal(unsigned, unsigned) {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d ball = localizer.getBall()->getPositionGlobal(true);
  // Choosing once keeps the aim from swinging as agent and ball move.
  if (d_clearingPoint.z() < 0) {
    Eigen::Vector3d me = localizer.getMe()->getPositionGlobal(true);
    // Never back toward our goal line: only the part of agent-to-ball that points away from it.
    Eigen::Vector3d away(std::max(ball.x() - me.x(), 0.0), ball.y() - me.y(), 0);
    // Level with the ball and not behind it there is no such part: clear toward their goal.
    d_clearingPoint = ball + 10 * Util::normalizedOr(away, Eigen::Vector3d(1, 0, 0));
    d_clearingPoint.z() = 0;
  }
  // The point is fixed in the field but the agent moves, so its local position is worked out on
  // each call.
  Eigen::Vector3d clearing = localizer.globalToLocal(d_clearingPoint, true);
  Eigen::Vector3d kick = Util::normalizedOr(clearing - Predictor::ballEndPosLocal(true));

  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  if (debugger.isEnabled())
    debugger.draw(
        new nalt::LineSegment(ball, d_clearingPoint, Eigen::Vector4d(0.8, 0.65, 0.2, 1), "ClearGoal", 2));

  d_out.setVector(0, kick);
  return d_out.goal();
}

} // namespace vorn
