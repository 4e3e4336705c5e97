#include "WalkDirectionGoal/WalkDirectionGoal.hh"

namespace vorn {

WalkDirectionGoal WalkDirectionGoal::read(nalt::StateNode const& goal) {
  WalkDirectionGoal walk;
  walk.speed = goal.getMean("Speed");
  walk.dir = goal.getVector("Dir");
  walk.faceDir = goal.getVector("FaceDir");
  return walk;
}

nalt::rf<nalt::StateNode> WalkDirectionGoal::toGoal() const {
  nalt::rf<nalt::StateNode> goal = new nalt::StateNode();
  nalt::rf<nalt::AndNode> conjunct = goal->addDisjunct()->addConjunct();
  conjunct->addVar("Dir", dir);
  conjunct->addVar("Speed", speed, speed);
  conjunct->addVar("FaceDir", faceDir);
  return goal;
}

} // namespace vorn
