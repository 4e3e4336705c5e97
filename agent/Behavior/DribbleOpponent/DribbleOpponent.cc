#include "Behavior/DribbleOpponent/DribbleOpponent.hh"

#include "BallPlay/BallPlay.hh"
#include "Predictor/Predictor.hh"
#include "Util/Util.hh"

#include "AgentModel/AgentModel.hh"
#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Shape/Round.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

/// The walk rule's own defaults: a dribble slows little and turns late.
ApproachWalk dribbleWalk() {
  ApproachWalk walk;
  walk.brakeDist = 0.5;
  walk.minSpeed = 0.9;
  walk.startTurnDist = 0.5;
  walk.fullyTurnedDist = 0.0;
  return walk;
}

/// Off the straight line to the target by more than this, the agent turns before it dribbles.
constexpr double turnFirstAngle = 0.17453292519943295;

} // namespace

DribbleOpponent::DribbleOpponent(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("DribbleOpponent", id, behaviorTreeId),
      d_minOppDist(getConfParam<double>("/minoppdist", 0.6)),
      d_tbRange(getConfParam<double>("/tbrange", 2.0)),
      d_tbMinOppDist(getConfParam<double>("/tbminoppdist", 0.5)),
      d_toGoalDist(getConfParam<double>("/togoaldist", 6.0)),
      d_enableTb(getConfParam<int>("/enabletb", 1) == 1),
      d_enableBackwards(getConfParam<int>("/enablebackwards", 0) == 1),
      d_maxSpeed(getConfParam<double>("/maxspeed", 1.0)),
      d_walk(ApproachWalk::read(*this, "DribbleOpponent", dribbleWalk())),
      d_out({"DirX", "DirY", "DirZ", "PosX", "PosY", "PosZ", "FaceDirX", "FaceDirY", "FaceDirZ", "Speed"}) {
  d_walk.requireBrakeDist("DribbleOpponent");
  buildStepTree({1});
}

nalt::ConfidenceInterval DribbleOpponent::getCapability(nalt::rf<nalt::StateNode>,
                                                        nalt::rf<nalt::StateNode>) {
  if (BallPlay::leftToSetPiece(nalt::SWorldModel::getInstance().getPlayMode()))
    return capable(false);
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d ball = localizer.getBall()->getPositionLocal(true);
  Eigen::Vector3d rest = Predictor::ballEndPosLocal(true);
  Eigen::Vector3d goal = localizer.getTheirGoalMidpointLocal();
  goal.z() = 0;
  if (BallPlay::teamMateTakesIt(rest))
    return capable(false);
  // A ball that rolls into their goal needs no way past anybody.
  if ((rest - goal).norm() <= 1.5)
    return capable(true);
  for (nalt::rf<nalt::PlayerInfo> const& opponent : localizer.getOpponents()) {
    if (!opponent->alive)
      continue;
    Eigen::Vector3d at = opponent->getPositionLocal(true);
    // At the ball, on its goal side: there is no way through.
    if ((at - ball).norm() < d_minOppDist && nalt::Math::atSameSideOf(ball, at, goal))
      return capable(false);
  }
  return capable(true);
}

nalt::rf<nalt::StateNode> DribbleOpponent::generateGoal(unsigned, unsigned) {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d ball = localizer.getBall()->getPositionLocal(true);
  // Close by, the ball is where it is; farther off, where it will be when the agent gets there.
  Eigen::Vector3d at = ball.norm() < 0.4 ? ball : Predictor::ballEndPosLocal(true);

  Eigen::Vector3d target = Eigen::Vector3d::Zero();
  bool turnFirst = true;
  if (!checkFromPosts(target, turnFirst) && !checkThroughBall(target, turnFirst) &&
      !checkToGoal(target, turnFirst))
    checkAvoidOpponent(target, turnFirst);
  Util::putIntoFieldLocal(target, 1.0);
  target.z() = 0;

  // Behind the ball on the line to the target, on the side nearer the agent. A ball on the target
  // leaves no line: the one from the agent through the ball.
  Eigen::Vector3d dir = Util::normalizedOr(target - at, Util::normalizedOr(at));
  Eigen::Vector3d aside = 0.05 * Util::normalizedOr(nalt::Math::calcPerpend(dir));
  Eigen::Vector3d first = at - 0.2 * dir + aside;
  Eigen::Vector3d second = at - 0.2 * dir - aside;
  Eigen::Vector3d behind = first.norm() < second.norm() ? first : second;

  double azimuth = nalt::Math::cartesianToPolar(target)(1);
  bool forward = true;
  if (d_enableBackwards && std::fabs(azimuth) >= M_PI / 2) {
    forward = false;
    azimuth = std::fmod(azimuth - M_PI, 2 * M_PI);
    if (azimuth > M_PI)
      azimuth -= 2 * M_PI;
    else if (azimuth < -M_PI)
      azimuth += 2 * M_PI;
  }
  Eigen::Vector3d leftFoot = nalt::SAgentModel::getInstance().getBodyPartPositionLocal(nalt::Types::LFOOT);
  bool goAround = (turnFirst && std::fabs(azimuth) > turnFirstAngle) || std::fabs(at.x()) > 0.11 ||
                  !nalt::Math::atSameSideOf(leftFoot, at, target);

  Eigen::Vector3d walk, face;
  double speed;
  if (goAround) {
    Eigen::Vector3d faceTarget = forward ? target : Eigen::Vector3d(-target);
    Util::checkAvoid(walk, behind, localizer.getBall(), 0.25);
    // The approach walk's facing; its speed ramps up to the dribble's own top speed instead of 1.
    double approachSpeed;
    d_walk.toward(walk, faceTarget, approachSpeed, face);
    double ramp = ApproachWalk::rangeFraction(walk.norm(), 0, d_walk.brakeDist);
    speed = d_walk.minSpeed + (d_maxSpeed - d_walk.minSpeed) * ramp;
  } else {
    // Lined up: straight on through the ball, forward or backward.
    walk = Eigen::Vector3d(0, forward ? 1 : -1, 0);
    face = Util::ahead();
    speed = 1;
  }

  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  if (debugger.isEnabled())
    debugger.draw(new nalt::Circle(localizer.localToGlobal(target, true), 0.1,
                                   Eigen::Vector4d(0.2, 0.6, 0.8, 1), "Dribble.Opp", 2));

  d_out.setVector(0, walk);
  d_out.setVector(3, walk);
  d_out.setVector(6, face);
  d_out.set(9, std::min(d_maxSpeed, speed));
  return d_out.goal();
}

} // namespace vorn
