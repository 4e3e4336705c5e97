#include "Behavior/Dribble/Dribble.hh"

#include "BallPlay/BallPlay.hh"
#include "Predictor/Predictor.hh"
#include "Util/Util.hh"

#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Shape/Lines.hh"
#include "Shape/Round.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

Eigen::Vector3d flat(Eigen::Vector3d v) {
  v.z() = 0;
  return v;
}

Eigen::Vector4d const targetColour(0.8, 0.2, 0.6, 1);

void drawCircle(Eigen::Vector3d const& local, char const* name) {
  nalt::SDebugger::getInstance().draw(
      new nalt::Circle(Util::localizer().localToGlobal(local, true), 0.1, targetColour, name, 2));
}

void drawSegment(Eigen::Vector3d const& from, Eigen::Vector3d const& to, char const* name, float thickness) {
  nalt::SDebugger::getInstance().draw(new nalt::LineSegment(Util::localizer().localToGlobal(from, true),
                                                            Util::localizer().localToGlobal(to, true),
                                                            targetColour, name, thickness));
}

} // namespace

Dribble::Dribble(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("Dribble", id, behaviorTreeId), d_spread(getConfParam<double>("/spread", 3.0)),
      d_out("Type", "Dribble",
            {"TargetPosX", "TargetPosY", "TargetPosZ", "FaceDirX", "FaceDirY", "FaceDirZ"}) {
  buildStepTree({1});
}

nalt::ConfidenceInterval Dribble::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  if (BallPlay::leftToSetPiece(nalt::SWorldModel::getInstance().getPlayMode()))
    return capable(false);
  return capable(!BallPlay::teamMateTakesIt(Predictor::ballEndPosLocal(true)));
}

Eigen::Vector3d Dribble::aim(Eigen::Vector3d const& ball) const {
  nalt::Localizer const& loc = Util::localizer();
  double half = nalt::SWorldModel::getInstance().getFieldLength() / 2;
  Eigen::Vector3d ballGlobal = loc.getBall()->getPositionGlobal(true);
  // By their end line beside the goal there is no way on: bring the ball back in front of the goal.
  if (half - ballGlobal.x() < 1.0 && !Util::isInPenaltyArea(ballGlobal, false, 0, 0))
    return loc.globalToLocal(Eigen::Vector3d(half - 3.0, 0, 0), true);

  // In front of their goal, off the length axis on the ball's side: far out while the ball is far
  // from the goal (the sideways weight rises from 0 to 1, half at 3 m), straight in when close.
  double d = (half - Predictor::ballEndPosGlobal(true).x()) / 2;
  double w = std::atan(d - 3.0) / M_PI + 0.5;
  Eigen::Vector3d centre = flat(loc.getTheirGoalMidpointLocal()) - d * flat(loc.getForwardDirLocal());
  Eigen::Vector3d side = d_spread * w * flat(loc.getRightDirLocal());
  Eigen::Vector3d right = centre + side;
  Eigen::Vector3d left = centre - side;
  Eigen::Vector3d target = (left - ball).norm() + 0.1 <= (right - ball).norm() ? left : right;

  // Around the opponent nearest the agent among those close to the lane from ball to target.
  Eigen::Vector3d const lane = target - ball;
  nalt::rf<nalt::PlayerInfo> blocker;
  Eigen::Vector3d blockerOnLane = Eigen::Vector3d::Zero();
  double blockerDistance = 0;
  if (lane.norm() > 0) {
    Eigen::Vector3d const laneEnd = ball + lane;
    for (nalt::rf<nalt::PlayerInfo> const& opponent : loc.getOpponents()) {
      if (!opponent->alive)
        continue;
      Eigen::Vector3d p = opponent->getPositionLocal();
      Eigen::Vector3d k = nalt::Math::linePointClosestToPoint(ball, lane, p, true);
      // Behind the ball or beyond the target: not in the lane.
      if (k == ball || k == laneEnd || k == target)
        continue;
      double distance = std::hypot(p.x(), p.y());
      if ((k - flat(p)).norm() < 1.0 && (!blocker || distance < blockerDistance)) {
        blocker = opponent;
        blockerOnLane = k;
        blockerDistance = distance;
      }
    }
  }
  bool const debugging = nalt::SDebugger::getInstance().isEnabled();
  if (blocker) {
    Eigen::Vector3d at = blocker->getPositionLocal();
    double r = std::min(0.33 * at.norm(), 1.0);
    // An opponent right on the lane: pass it on the right-hand side of the lane.
    Eigen::Vector3d away =
        Util::normalizedOr(blockerOnLane - flat(at), Util::normalizedOr(nalt::Math::calcPerpend(lane)));
    target = flat(2 * (at + r * away));
  }
  if (debugging) {
    drawCircle(target, "Dribble.Target");
    drawSegment(ball, right, "Dribble.Divergence", 1);
    drawSegment(ball, left, "Dribble.Divergence", 1);
    drawSegment(ball, target, "Dribble.Line", 2);
  }
  return target;
}

nalt::rf<nalt::StateNode> Dribble::generateGoal(unsigned, unsigned) {
  nalt::Localizer const& loc = Util::localizer();
  Eigen::Vector3d ball = loc.getBall()->getPositionLocal(true);
  Eigen::Vector3d rest = Predictor::ballEndPosLocal(true);
  Eigen::Vector3d target = aim(ball);

  // A ball resting on the target leaves no line: carry it on toward their goal.
  Eigen::Vector3d dir = Util::normalizedOr(target - rest, Util::normalizedOr(flat(loc.getForwardDirLocal())));
  Eigen::Vector3d walk, preAvoid, face;
  if (nalt::Math::atSameSideOf(Eigen::Vector3d(0, -0.2, 0), rest, target) && std::fabs(rest.x()) < 0.11) {
    // Lined up in front of the agent: walk on through the ball.
    walk = preAvoid = 2 * Util::normalizedOr(rest);
    face = target;
  } else {
    Eigen::Vector3d normal = Util::normalizedOr(nalt::Math::calcPerpend(dir));
    walk = preAvoid = rest - 0.25 * dir + 0.05 * normal;
    using T = nalt::Types;
    if (!Util::checkAvoid(walk, walk, loc.getBall(), 0.3))
      for (T::Object post : {T::GOAL1US, T::GOAL2US, T::GOAL1THEM, T::GOAL2THEM})
        if (Util::checkAvoid(walk, walk, loc.getObject(post), 0.35))
          break;
    // Face the target once the ball is within 0.25 m, the walk position from 0.75 m on.
    double a = std::min(std::max(2 * (ball.norm() - 0.25), 0.0), 1.0);
    face = (1 - a) * target + a * walk;
  }

  if (nalt::SDebugger::getInstance().isEnabled()) {
    drawCircle(walk, "Dribble.WalkPos");
    drawCircle(preAvoid, "Dribble.PreAvoidPos");
    drawSegment(ball, walk, "Dribble.WalkPos", 1);
    drawSegment(walk, preAvoid, "Dribble.WalkPos", 1);
  }
  d_out.setVector(0, walk);
  d_out.setVector(3, face);
  return d_out.goal();
}

} // namespace vorn
