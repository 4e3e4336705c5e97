#include "Behavior/StandUpFront/StandUpFront.hh"

#include "Behavior/GetUp/GetUp.hh"
#include "Behavior/JointTrajectories/JointTrajectories.hh"
#include "WorldModel/WorldModel.hh"

#include <vector>

namespace vorn {

namespace {
/// Seconds: a round that starts this soon after this get-up last ran follows a try of its own.
constexpr double s_again = 0.1;
} // namespace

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
  double const now = nalt::SWorldModel::getInstance().getTime();
  if (!d_committed && !d_still.empty()) {
    // A round right after another of this get-up starts from where the last one left the body, not
    // from a fall.
    bool const again = now - d_lastRun >= 0 && now - d_lastRun <= s_again;
    choose(!GetUp::handedOver() && (again || GetUp::lyingStill()));
  }
  d_lastRun = now;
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
