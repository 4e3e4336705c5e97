/*
 * Works out where to stand in the path of an opponent holding the ball. update() stores decide()'s
 * verdict in d_capable and its point in d_blockPoint. getCapability() and generateGoal() only read
 * these, so they reflect the latest update() and need it to run first.
 */
#include "Behavior/Block/Block.hh"

#include "Util/Util.hh"

#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Shape/Lines.hh"
#include "Shape/Round.hh"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

/// How far the line the holder faces along reaches from the ball.
constexpr double lineLength = 40;

} // namespace

Block::Block(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("Block", id, behaviorTreeId), d_maxBallDist(getConfParam<double>("/maxballdist", 6.0)),
      d_out("Type", "Walk", {"TargetPosX", "TargetPosY", "TargetPosZ", "FaceDirX", "FaceDirY", "FaceDirZ"}) {
  buildStepTree({1});
}

void Block::update() {
  d_capable = decide();
}

// An early refusal leaves d_blockPoint as an earlier update set it, so the point belongs to the
// current situation only while the verdict is true.
bool Block::decide() {
  nalt::rf<nalt::PlayerInfo> holder = Util::s_possessor;
  if (!holder || !holder->isOpponent)
    return false;
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d ball = localizer.getBall()->getPositionLocal(true);
  if (ball.norm() > holder->getPositionLocal(true).norm())
    return false;
  // Before the holder's body has been seen its facing is unknown: there is no line to stand on.
  if (!Util::facingKnown(*holder))
    return false;
  Eigen::Vector3d line = lineLength * Util::facingLocal(*holder);
  // The agent is the origin of the local frame, so the point nearest zero is its shortest walk.
  // With the ball at (1, 4) and the holder facing (0, -1), that is (1, 0): 1 m from the agent and
  // 4 m from the ball, which passes the default limit of 6.
  Eigen::Vector3d k = nalt::Math::linePointClosestToPoint(ball, line, Eigen::Vector3d::Zero(), true);
  d_blockPoint = Eigen::Vector3d(k.x(), k.y(), 0);

  Eigen::Vector3d global = localizer.localToGlobal(d_blockPoint, true);
  // The shift comes before the distances are measured, so the verdict judges the point actually
  // walked to.
  if (!Util::isInField(global, 1.0)) {
    Util::putIntoFieldGlobal(global, 1.0);
    d_blockPoint = localizer.globalToLocal(global, false);
    d_blockPoint.z() = 0;
  }
  double toAgent = d_blockPoint.norm();
  double toBall = (d_blockPoint - ball).norm();
  bool capable = toBall < d_maxBallDist && toAgent < toBall;

  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  if (capable && debugger.isEnabled()) {
    Eigen::Vector4d const colour(0, 0, 0.6, 1);
    debugger.draw(new nalt::Circle(global, 0.05, colour, "Block", 2));
    debugger.draw(
        new nalt::LineSegment(localizer.getMe()->getPositionGlobal(true), global, colour, "Block", 2));
    debugger.draw(
        new nalt::LineSegment(localizer.getBall()->getPositionGlobal(true), global, colour, "Block", 2));
  }
  return capable;
}

nalt::ConfidenceInterval Block::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  return capable(d_capable);
}

nalt::rf<nalt::StateNode> Block::generateGoal(unsigned, unsigned) {
  Eigen::Vector3d ball = nalt::Singleton<nalt::Localizer>::getInstance().getBall()->getPositionLocal(true);
  // Far from the block point the agent faces where it goes; on it, the ball.
  double a = std::min(d_blockPoint.norm(), 1.0);
  d_out.setVector(0, d_blockPoint);
  // With the block point 0.5 m away, a is 0.5 and the agent faces halfway between ball and block
  // point.
  d_out.setVector(3, ball + (d_blockPoint - ball) * a);
  return d_out.goal();
}

} // namespace vorn
