#include "Behavior/StandUpFront/StandUpFront.hh"

#include "Behavior/GetUp/GetUp.hh"
#include "Behavior/JointTrajectories/JointTrajectories.hh"

#include <vector>

namespace vorn {

StandUpFront::StandUpFront(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("StandUpFront", id, behaviorTreeId), d_still(getConfParam<std::string>("/still", "")) {
  buildStepTree({1});
}

StandUpFront::~StandUpFront() = default;

nalt::ConfidenceInterval StandUpFront::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  return capable(!GetUp::beforeKickOff() && GetUp::posture() == GetUp::Posture::Front);
}

void StandUpFront::update() {
  Behavior::update();
  if (GetUp::letGo(*this, GetUp::forwardAxisUp() > 0.9))
    d_committed = false;
}

bool StandUpFront::achieveGoal() {
  if (!d_committed && !d_still.empty())
    choose(GetUp::lyingStill() && !GetUp::handedOver());
  return Behavior::achieveGoal();
}

void StandUpFront::choose(bool still) {
  std::vector<nalt::rf<JointTrajectories>> motions;
  for (nalt::rf<nalt::AST::Node> const& node : *d_tree->getChild(0)->getChild(0)) {
    nalt::rf<nalt::BehaviorNode> child = nalt::rf_dynamic_cast<nalt::BehaviorNode>(node);
    if (!child)
      continue;
    nalt::rf<JointTrajectories> motion = nalt::rf_dynamic_cast<JointTrajectories>(child->d_behavior);
    if (motion)
      motions.push_back(motion);
  }
  // A body whose still motion is empty (no length) plays the other one from lying still too.
  for (nalt::rf<JointTrajectories> const& motion : motions)
    if (motion->d_id == d_still && !(motion->getEndTime() > 0))
      still = false;
  for (nalt::rf<JointTrajectories> const& motion : motions)
    motion->setEnabled((motion->d_id == d_still) == still);
}

} // namespace vorn
