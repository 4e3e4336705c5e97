/*
 * Tests whether the rolling ball will pass close by and, if so, sends the agent to that point. The
 * capability test refreshes d_point and the goal only reads it, so the test has to run first in a
 * cycle.
 */
#include "Behavior/InterceptBall/InterceptBall.hh"

#include "Util/Util.hh"

namespace vorn {

InterceptBall::InterceptBall(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("InterceptBall", id, behaviorTreeId), d_distance(getConfParam<double>("/distance", 0.5)),
      d_out({"PosX", "PosY", "PosZ", "DirX", "DirY", "DirZ", "FaceDirX", "FaceDirY", "FaceDirZ", "Speed"}) {
  buildStepTree({1});
  d_out.setVector(6, Util::ahead());
  d_out.set(9, 1.0);
}

nalt::ConfidenceInterval InterceptBall::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  bool passes = Util::checkBallPasses(d_point);
  // A point exactly d_distance away no longer counts.
  return capable(passes && d_point.norm() < d_distance);
}

nalt::rf<nalt::StateNode> InterceptBall::generateGoal(unsigned, unsigned) {
  d_out.setVector(0, d_point);
  d_out.setVector(3, d_point);
  return d_out.goal();
}

} // namespace vorn
