/*
 * Carries a walk request between goal trees and plain fields: read() looks variables up by name,
 * while writeTo() fills a goal from slotGoal() by position.
 */
#include "WalkDirectionGoal/WalkDirectionGoal.hh"

namespace vorn {

WalkDirectionGoal WalkDirectionGoal::read(nalt::StateNode const& goal) {
  WalkDirectionGoal walk;
  walk.speed = goal.getMean("Speed");
  walk.dir = goal.getVector("Dir");
  walk.faceDir = goal.getVector("FaceDir");
  return walk;
}

SlotGoal WalkDirectionGoal::slotGoal() {
  return SlotGoal({"DirX", "DirY", "DirZ", "Speed", "FaceDirX", "FaceDirY", "FaceDirZ"});
}

nalt::rf<nalt::StateNode> const& WalkDirectionGoal::writeTo(SlotGoal& goal) const {
  // Positions follow the name list in slotGoal(): i = 1 writes DirY at 1 and FaceDirY at 5,
  // leaving 3 for the speed.
  for (unsigned i = 0; i < 3; ++i) {
    goal.set(i, dir[i]);
    goal.set(4 + i, faceDir[i]);
  }
  goal.set(3, speed);
  return goal.goal();
}

} // namespace vorn
