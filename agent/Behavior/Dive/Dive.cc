/*
 * Judges whether the predicted ball path passes the agent at a distance and on a side that suit
 * the configured dive. getCapability() is a chain of refusals, from play mode and positions to the
 * geometry of the path, and inBand() sorts the passing distance by dive type. Nothing is
 * remembered between calls.
 */
#include "Behavior/Dive/Dive.hh"

#include "Predictor/Predictor.hh"
#include "Util/Util.hh"

#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "WorldModel/WorldModel.hh"

#include <cstdio>
#include <iostream>

namespace vorn {

Dive::Dive(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("Dive", id, behaviorTreeId), d_side(getConfParam<int>("/side", 0)),
      d_type(getConfParam<int>("/type", 0)) {
  buildStepTree({1});
}

// Of types 0, 1 and 2, a distance of 0.5 suits only 1, 0.7 only 0 and 0.9 only 2, while exactly
// 0.6 suits all three.
bool Dive::inBand(int type, double k) {
  // Beyond reach, or so close that the ball runs into the agent anyway.
  if (k > 1.0 || k < 0.08)
    return false;
  if ((type == 0 || type == 2) && k < 0.6)
    return false;
  if ((type == 1 || type == 2) && 0.6 < k && k < 0.8)
    return false;
  if ((type == 0 || type == 1) && k > 0.8)
    return false;
  return true;
}

nalt::ConfidenceInterval Dive::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  nalt::Types::PlayMode mode = nalt::SWorldModel::getInstance().getPlayMode();
  if (mode == nalt::Types::GOAL_KICK_THEM || mode == nalt::Types::GOAL_KICK_US)
    return capable(false);
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  if (!localizer.getMe()->isKeeper)
    std::cerr << "Non-keeper using Dive behavior!" << std::endl;

  Eigen::Vector3d ball = localizer.getBall()->getPositionLocal(true);
  Eigen::Vector3d ballGlobal = localizer.getBall()->getPositionGlobal(true);
  Eigen::Vector3d rest = Predictor::ballEndPosLocal(true);
  if (!Util::isInPenaltyArea(localizer.getMe()->getPositionGlobal(true), true, 0, 0))
    return capable(false);

  // Only a shot from an opponent behind the ball is worth going down for.
  bool opponentAhead = false;
  for (nalt::rf<nalt::PlayerInfo> const& opponent : localizer.getOpponents())
    if (opponent->alive && opponent->getPositionGlobal().x() > ballGlobal.x())
      opponentAhead = true;
  if (!opponentAhead)
    return capable(false);

  if (!(rest.y() <= -0.2 && ball.y() >= 0))
    return capable(false);
  // The check above keeps ball and rest point at least 0.2 m apart in y, so the direction has a
  // length. A ball going from (0.5, 3) to (0.5, -1) passes at (0.5, 0), which gives k 0.5 and
  // suits type 1 on side 1.
  Eigen::Vector3d nearest =
      nalt::Math::linePointClosestToPoint(ball, rest - ball, Eigen::Vector3d::Zero(), true);
  double k = nearest.norm();
  // Negating the wanted condition also refuses a NaN, for which every such comparison is false.
  if (!(ball.norm() >= 0.2))
    return capable(false);
  std::printf("PassAt.norm: %f\n", k);
  if (!((ball - rest).norm() >= 0.1) || !inBand(d_type, k))
    return capable(false);
  // A path straight through x 0 passes both side tests.
  if (d_side == 0 && !(nearest.x() <= 0))
    return capable(false);
  if (d_side == 1 && !(nearest.x() >= 0))
    return capable(false);
  return capable(true);
}

} // namespace vorn
