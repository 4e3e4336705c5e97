// The four ways the dribble past opponents chooses where to go.
#include "Behavior/DribbleOpponent/DribbleOpponent.hh"

#include "Predictor/Predictor.hh"
#include "Util/Util.hh"

#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Shape/Lines.hh"
#include "Shape/Polygon.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

Eigen::Vector3d flatLocal(nalt::Types::Object object) {
  return Util::localizer().getObject(object)->getPositionLocal(true);
}

double azimuthOf(Eigen::Vector3d const& local) {
  return nalt::Math::cartesianToPolar(local)(1);
}

/// How far from the length axis (metres, whatever the field's width) the passing lane's outer edge
/// lies: an opponent is passed halfway between it and the opponent.
constexpr double sideLine = 7;

} // namespace

bool DribbleOpponent::checkFromPosts(Eigen::Vector3d& target, bool& turnFirst) {
  using T = nalt::Types;
  Eigen::Vector3d rest = Predictor::ballEndPosLocal(true);
  // In their corner there is no way on toward the goal: across the field and back out.
  if ((rest - flatLocal(T::FLAG1THEM)).norm() < 1.0)
    target = flatLocal(T::FLAG2US);
  else if ((rest - flatLocal(T::FLAG2THEM)).norm() < 1.0)
    target = flatLocal(T::FLAG1US);
  else
    return false;
  turnFirst = false;
  return true;
}

bool DribbleOpponent::checkThroughBall(Eigen::Vector3d& target, bool& turnFirst) {
  using T = nalt::Types;
  if (!d_enableTb)
    return false;
  nalt::Localizer const& loc = Util::localizer();
  Eigen::Vector3d rest = Predictor::ballEndPosLocal(true);
  Eigen::Vector3d restGlobal = Predictor::ballEndPosGlobal(true);
  if (restGlobal.x() < 0)
    return false;

  // A ball resting at the agent is played straight ahead.
  Eigen::Vector3d const step = d_tbRange * Util::normalizedOr(rest);
  Eigen::Vector3d const stepEnd = rest + step;
  for (nalt::rf<nalt::PlayerInfo> const& opponent : loc.getOpponents()) {
    if (!opponent->alive)
      continue;
    Eigen::Vector3d at = opponent->getPositionLocal(true);
    Eigen::Vector3d k = nalt::Math::linePointClosestToPoint(rest, step, at, true);
    // Beside the ends of the step an opponent does not cut it off.
    if (k == rest || k == stepEnd)
      continue;
    if ((k - at).norm() < d_tbMinOppDist)
      return false;
  }
  Eigen::Vector3d endGlobal = loc.localToGlobal(stepEnd, true);

  // The gate to aim through narrows from the whole end line (agent in its own half) to the goal
  // less a quarter metre each side (agent at their end line).
  double half = nalt::SWorldModel::getInstance().getFieldLength() / 2;
  double k = std::clamp(loc.getMe()->getPositionGlobal().x() / half, 0.0, 1.0);
  double flagY = std::fabs(loc.getObject(T::FLAG1THEM)->getPositionGlobal().y());
  double postY = std::fabs(loc.getObject(T::GOAL1THEM)->getPositionGlobal().y());
  double width = flagY + k * (postY - 0.25 - flagY);
  Eigen::Vector3d const gateLeft(half, width, 0), gateRight(half, -width, 0);
  double aLeft = azimuthOf(loc.globalToLocal(gateLeft, false));
  double aRight = azimuthOf(loc.globalToLocal(gateRight, false));
  double aStep = azimuthOf(step);

  bool chosen = false;
  char outcome;
  // Straight ahead lies between the posts (the gate in front, not behind the agent).
  if (aLeft * aRight < 0 && std::fabs(aLeft - aRight) < M_PI) {
    turnFirst = false;
    chosen = true;
    outcome = 'b';
  } else if ((aStep - aLeft) * (aStep - aRight) > 0) {
    turnFirst = true;
    outcome = 'r';
  } else if (endGlobal.x() <= restGlobal.x()) {
    outcome = 'g';
  } else if (!Util::isInField(endGlobal, 0.0)) {
    turnFirst = true;
    outcome = 'g';
  } else {
    target = stepEnd;
    turnFirst = false;
    chosen = true;
    outcome = 'g';
  }

  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  if (debugger.isEnabled()) {
    Eigen::Vector3d me = loc.getMe()->getPositionGlobal(true);
    debugger.draw(new nalt::Polygon({me, gateLeft, gateRight}, Eigen::Vector4d(1, 0, 0, 0.3), "ThroughBall"));
    Eigen::Vector4d colour = outcome == 'b'   ? Eigen::Vector4d(0, 0, 1, 1)
                             : outcome == 'r' ? Eigen::Vector4d(1, 0, 0, 1)
                                              : Eigen::Vector4d(0, 1, 0, 1);
    debugger.draw(new nalt::LineSegment(me, endGlobal, colour, "ThroughBall", 2));
  }
  return chosen;
}

bool DribbleOpponent::checkToGoal(Eigen::Vector3d& target, bool& turnFirst) {
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  Eigen::Vector3d rest = Predictor::ballEndPosGlobal(true);
  if (world.getFieldLength() / 2 - rest.x() < d_toGoalDist ||
      world.getFieldWidth() / 2 - std::fabs(rest.y()) < 1.0) {
    target = Util::localizer().getTheirGoalMidpointLocal();
    target.z() = 0;
    turnFirst = true;
    return true;
  }
  return false;
}

bool DribbleOpponent::checkAvoidOpponent(Eigen::Vector3d& target, bool& turnFirst) {
  nalt::Localizer const& loc = Util::localizer();
  Eigen::Vector3d rest = Predictor::ballEndPosLocal(true);
  Eigen::Vector3d restGlobal = loc.localToGlobal(rest, true);

  // The opponent ahead of the ball nearest it (the earlier on a tie).
  nalt::rf<nalt::PlayerInfo> ahead;
  double nearest = 0;
  for (nalt::rf<nalt::PlayerInfo> const& opponent : loc.getOpponents()) {
    Eigen::Vector3d at = opponent->getPositionGlobal(true);
    // An estimate that is not a number says nowhere; it would be passed at a point that is none.
    if (!opponent->alive || !at.allFinite())
      continue;
    double d = (at - restGlobal).norm();
    if (at.x() > restGlobal.x() && (!ahead || d < nearest)) {
      ahead = opponent;
      nearest = d;
    }
  }
  if (!ahead) {
    target = loc.getTheirGoalMidpointLocal();
    target.z() = 0;
    return true;
  }
  // None may be nearer than no distance at all: then none is close.
  nalt::rf<nalt::PlayerInfo> closest = Util::getClosestOpponentToGlobal(restGlobal);
  double closestDistance =
      closest ? closest->getPositionLocal(true).norm() : std::numeric_limits<double>::infinity();

  Eigen::Vector3d global = ahead->getPositionGlobal(true);
  Eigen::Vector3d local = ahead->getPositionLocal(true);
  // Far off, pass on the side of the field with more room; near, on the side the agent is already on.
  bool passLeft = local.norm() > 6.0 ? global.y() < 0 : local.x() > 0;
  double y = passLeft ? (sideLine + global.y()) / 2 : (global.y() - sideLine) / 2;
  Eigen::Vector3d point(global.x() + 2.0, y, global.z());
  target = loc.globalToLocal(point, true);
  if (Util::isInField(point, 1.0) || closestDistance > 2.0)
    turnFirst = true;
  return true;
}

} // namespace vorn
