#include "Behavior/Attack/Attack.hh"

#include "BallPlay/BallPlay.hh"
#include "Predictor/Predictor.hh"
#include "Util/Util.hh"

#include "Clock/Clock.hh"
#include "Conf/Conf.hh"
#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Shape/Polygon.hh"
#include "Shape/Round.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

Eigen::Vector3d theirGoalMidpoint(nalt::Localizer const& localizer) {
  Eigen::Vector3d goal = localizer.getTheirGoalMidpointLocal();
  goal.z() = 0;
  return goal;
}

} // namespace

Attack::Attack(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("Attack", id, behaviorTreeId), d_own(Util::ownMotion(id)),
      d_rangeMin(getConfParam<double>("/attackrange/@min", 1.5)),
      d_rangeMax(getConfParam<double>("/attackrange/@max", 3.5)),
      d_yieldTime(getConfParam<double>("/yield/@time", 0)),
      d_yieldOpponentDist(getConfParam<double>("/yield/@opponentdist", 0.6)),
      d_yieldMargin(getConfParam<double>("/yield/@margin", 0.3)),
      d_yieldWithin(getConfParam<double>("/yield/@within", 2)),
      d_laneLength(getConfParam<double>("/lane/@length", 0)),
      d_laneClearance(getConfParam<double>("/lane/@clearance", 0.8)),
      d_laneFrom(getConfParam<double>("/lane/@from", 6)),
      d_facingTolerance(getConfParam<double>("/facing/@tolerance", 0)),
      d_shotReach(param<double>("/shot/@reach", 0)), d_setupDist(param<double>("/shot/@setup", 3)),
      d_kickLength(param<double>("/shot/@kick", 4)),
      d_out("Type", "Kick", {"TargetKickDirX", "TargetKickDirY", "TargetKickDirZ"}) {
  buildStepTree({1});
}

template <typename T>
T Attack::param(std::string const& path, T def) const {
  if (std::optional<std::string> const text = Util::ownText(d_own, path))
    return nalt::Conf::readValue(*text, def);
  return getConfParam<T>(path, def);
}

nalt::ConfidenceInterval Attack::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  if (BallPlay::leftToSetPiece(nalt::SWorldModel::getInstance().getPlayMode()))
    return capable(false);
  Eigen::Vector3d rest = Predictor::ballEndPosLocal(true);
  if (BallPlay::teamMateTakesIt(rest))
    return capable(false);
  double toGoal = (rest - theirGoalMidpoint(nalt::Singleton<nalt::Localizer>::getInstance())).norm();
  if (toGoal < d_rangeMin || toGoal > d_rangeMax)
    return capable(false);

  double const now = nalt::SClock::getInstance().getTime();
  if (now - d_lastAsked > 0.5)
    d_yieldingSince = -1;
  d_lastAsked = now;
  // The count goes on while the agent holds its place farther off: started anew there, the agent
  // would walk up, stand aside, walk up again for as long as the opponent stood at the ball.
  if (!opponentAtBall(rest, d_yieldingSince >= 0))
    d_yieldingSince = -1;
  else if (d_yieldingSince < 0 && std::hypot(rest.x(), rest.y()) <= d_yieldWithin)
    d_yieldingSince = now;
  return capable(d_yieldingSince < 0 || now - d_yieldingSince >= d_yieldTime);
}

Eigen::Vector3d Attack::nearFacing(Eigen::Vector3d const& rest, Eigen::Vector3d const& shot) const {
  if (!(d_facingTolerance > 0))
    return shot;
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d const flatRest(rest.x(), rest.y(), 0);
  double const aimed = std::atan2(shot.y(), shot.x());
  // Angles turned from the aimed direction, counter-clockwise positive.
  auto turned = [&](Eigen::Vector3d const& v) {
    return std::remainder(std::atan2(v.y(), v.x()) - aimed, 2 * M_PI);
  };
  // Near their goal a kick that strays by its usual 10 degrees from the edge of the aimed part
  // missed: there the shot goes at the middle.
  if ((flatRest - theirGoalMidpoint(localizer)).norm() <= d_laneFrom)
    return shot;
  double const limit = d_facingTolerance * M_PI / 180;
  double const a = aimed + std::clamp(turned(Util::ahead()), -limit, limit);
  return Eigen::Vector3d(std::cos(a), std::sin(a), 0);
}

Eigen::Vector3d Attack::pastBlockers(Eigen::Vector3d const& rest, Eigen::Vector3d const& aimed,
                                     Eigen::Vector3d const& preferred) const {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d const flatRest(rest.x(), rest.y(), 0);
  if (!(d_laneLength > 0) || (flatRest - theirGoalMidpoint(localizer)).norm() <= d_laneFrom)
    return preferred;
  Eigen::Vector3d const shot = Util::normalizedOr(Eigen::Vector3d(aimed.x(), aimed.y(), 0), aimed);
  // How far the nearest upright opponent stands off the first metres of a kick along dir.
  auto clearance = [&](Eigen::Vector3d const& dir) {
    double nearest = std::numeric_limits<double>::infinity();
    for (nalt::rf<nalt::PlayerInfo> const& opponent : localizer.getOpponents()) {
      if (!opponent->alive || opponent->lying)
        continue;
      Eigen::Vector3d at = opponent->getPositionLocal() - flatRest;
      at.z() = 0;
      double along = at.dot(dir);
      if (along <= 0 || along > d_laneLength)
        continue;
      nearest = std::min(nearest, (at - along * dir).norm());
    }
    return nearest;
  };
  if (d_facingTolerance > 0 && clearance(preferred) >= d_laneClearance)
    return preferred;
  Eigen::Vector3d best = shot;
  double bestClearance = -1;
  for (double degrees : {0.0, 15.0, -15.0, 30.0, -30.0}) {
    double const a = degrees * M_PI / 180;
    Eigen::Vector3d const dir(shot.x() * std::cos(a) - shot.y() * std::sin(a),
                              shot.x() * std::sin(a) + shot.y() * std::cos(a), 0);
    double const c = clearance(dir);
    if (c >= d_laneClearance)
      return dir;
    if (c > bestClearance) {
      best = dir;
      bestClearance = c;
    }
  }
  return best;
}

bool Attack::setUp(Eigen::Vector3d const& rest, Eigen::Vector3d& dir) {
  if (!(d_shotReach > 0) || !(d_setupDist > 0) || !(d_kickLength > 0))
    return false;
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d const goal = theirGoalMidpoint(localizer);
  Eigen::Vector3d const flatRest(rest.x(), rest.y(), 0);
  Eigen::Vector3d const restGlobal = localizer.localToGlobal(flatRest, true);
  double const now = nalt::SClock::getInstance().getTime();
  // The choice made for this ball a moment ago stands within a margin: a rest point seen a few
  // centimetres either side of a bound would turn the agent to and fro at the ball.
  bool const same = now - d_setupAt < 0.5 && (restGlobal - d_setupRest).head<2>().norm() < 0.5;
  d_setupAt = now;
  d_setupRest = restGlobal;
  double const margin = same ? 0.2 : 0;
  double const d = (flatRest - goal).norm();
  double const reach = same && d_settingUp ? d_shotReach - margin : d_shotReach + (same ? margin : 0);
  d_settingUp = d > reach && d < d_setupDist + d_kickLength && d > std::fabs(d_kickLength - d_setupDist);
  if (!d_settingUp)
    return false;
  // The two points setupDist from the goal midpoint and a kick's length from the ball.
  Eigen::Vector3d const u = (flatRest - goal) / d;
  Eigen::Vector3d const across(-u.y(), u.x(), 0);
  double const along = (d * d + d_setupDist * d_setupDist - d_kickLength * d_kickLength) / (2 * d);
  double const side = std::sqrt(std::max(0.0, d_setupDist * d_setupDist - along * along));
  Eigen::Vector3d const points[2] = {goal + along * u + side * across, goal + along * u - side * across};
  // Into the field from their goal, square to its line.
  Eigen::Vector3d into = localizer.getOurGoalMidpointLocal() - goal;
  into.z() = 0;
  into = Util::normalizedOr(into, -goal);
  auto offMiddle = [&](Eigen::Vector3d const& p) {
    Eigen::Vector3d const v = p - goal;
    return std::atan2(std::fabs(v.x() * into.y() - v.y() * into.x()), v.dot(into));
  };
  Eigen::Vector3d const dirs[2] = {Util::normalizedOr(points[0] - flatRest),
                                   Util::normalizedOr(points[1] - flatRest)};
  int pick = offMiddle(points[0]) <= offMiddle(points[1]) ? 0 : 1;
  // About as central both ways: the one the agent turns to least, so the choice does not flip.
  if (std::fabs(offMiddle(points[0]) - offMiddle(points[1])) < 20 * M_PI / 180)
    pick = dirs[0].dot(Util::ahead()) >= dirs[1].dot(Util::ahead()) ? 0 : 1;
  dir = dirs[pick];
  return true;
}

bool Attack::opponentAtBall(Eigen::Vector3d const& rest, bool counting) const {
  if (!(d_yieldTime > 0))
    return false;
  double const own = std::hypot(rest.x(), rest.y());
  // An opponent standing right at the bound was seen now in, now out (0.55-0.68 m for one 0.58 m
  // off), or went unseen for a cycle while the agent turned: each time the count began anew, and
  // the agent stood aside for as long as the opponent stood there.
  double const within = counting ? d_yieldOpponentDist + 0.2 : d_yieldOpponentDist;
  for (nalt::rf<nalt::PlayerInfo> const& opponent :
       nalt::Singleton<nalt::Localizer>::getInstance().getOpponents()) {
    if ((!opponent->alive && !counting) || opponent->lying)
      continue;
    Eigen::Vector3d const at = opponent->getPositionLocal();
    double const d = std::hypot(at.x() - rest.x(), at.y() - rest.y());
    if (d < within && d + d_yieldMargin < own)
      return true;
  }
  return false;
}

void Attack::determineTarget(Eigen::Vector3d& first, Eigen::Vector3d& second) const {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d post1 = localizer.getObject(nalt::Types::GOAL1THEM)->getPositionLocal(true);
  Eigen::Vector3d post2 = localizer.getObject(nalt::Types::GOAL2THEM)->getPositionLocal(true);
  Eigen::Vector3d middle = theirGoalMidpoint(localizer);
  Eigen::Vector3d rest = Predictor::ballEndPosLocal(true);

  // Normally their keeper.
  nalt::rf<nalt::PlayerInfo> guard = Util::getClosestOpponentToLocal(middle);
  if (guard) {
    Eigen::Vector3d at = guard->getPositionLocal(true);
    if (Util::isInTriangle(at, rest, post1, post2)) {
      Eigen::Vector3d gap1 = (post1 + at) / 2;
      Eigen::Vector3d gap2 = (at + post2) / 2;
      if ((gap2 - rest).norm() > (gap1 - rest).norm()) {
        first = (post1 + gap1) / 2;
        second = (gap1 + at) / 2;
      } else {
        first = (at + gap2) / 2;
        second = (gap2 + post2) / 2;
      }
      return;
    }
  }
  first = (post1 + middle) / 2;
  second = (middle + post2) / 2;
}

nalt::rf<nalt::StateNode> Attack::generateGoal(unsigned, unsigned) {
  Eigen::Vector3d first, second;
  determineTarget(first, second);
  Eigen::Vector3d aim = (first + second) / 2;
  Eigen::Vector3d rest = Predictor::ballEndPosLocal(true);
  Eigen::Vector3d const shot = Util::normalizedOr(aim - rest);
  Eigen::Vector3d setup;
  if (setUp(rest, setup))
    d_out.setVector(0, setup);
  else
    d_out.setVector(0, pastBlockers(rest, shot, nearFacing(rest, shot)));

  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  if (debugger.isEnabled()) {
    nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
    Eigen::Vector4d const colour(0.2, 0.6, 0.8, 0.4);
    Eigen::Vector3d ball = localizer.getBall()->getPositionGlobal(true);
    Eigen::Vector3d firstGlobal = localizer.localToGlobal(first, true);
    Eigen::Vector3d secondGlobal = localizer.localToGlobal(second, true);
    debugger.draw(new nalt::Circle(firstGlobal, 0.1, colour, "Attack", 2));
    debugger.draw(new nalt::Circle(secondGlobal, 0.1, colour, "Attack", 2));
    debugger.draw(new nalt::Circle(localizer.localToGlobal(aim, true), 0.1, colour, "Attack", 2));
    debugger.draw(new nalt::Circle(ball, 0.03, colour, "Attack", 2));
    debugger.draw(new nalt::Polygon({ball, firstGlobal, secondGlobal}, colour, "Attack"));
  }
  return d_out.goal();
}

} // namespace vorn
