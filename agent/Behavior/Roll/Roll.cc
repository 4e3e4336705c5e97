#include "Behavior/Roll/Roll.hh"

#include "Behavior/GetUp/GetUp.hh"
#include "Behavior/JointTrajectories/JointTrajectories.hh"

namespace vorn {

Roll::Roll(std::string const& id, std::string const& behaviorTreeId) : Behavior("Roll", id, behaviorTreeId) {
  buildStepTree({1});
}

Roll::~Roll() = default;

nalt::ConfidenceInterval Roll::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  GetUp::Posture const posture = GetUp::posture();
  bool const falling =
      d_fallingUp > 0 && posture == GetUp::Posture::Falling && GetUp::fallingOntoSide(d_fallingUp);
  return capable(!GetUp::beforeKickOff() && (posture == GetUp::Posture::Side || falling));
}

void Roll::constructed() {
  JointTrajectories::forEachInFirstSlot(*this, [&](JointTrajectories& motion) {
    d_fallingUp = motion.besideKeyFrames("fallingup", d_fallingUp);
  });
}

bool Roll::achieveGoal() {
  GetUp::playing(GetUp::Posture::Side, *this);
  // The side is read as a round starts: the body turns through the other side while it rolls.
  if (!d_committed)
    mirror(GetUp::rightAxisUp() > 0);
  return Behavior::achieveGoal();
}

void Roll::mirror(bool mirrored) {
  for (nalt::rf<nalt::AST::Node> const& node : *d_tree->getChild(0)->getChild(0)) {
    nalt::rf<nalt::BehaviorNode> child = nalt::rf_dynamic_cast<nalt::BehaviorNode>(node);
    if (!child)
      continue;
    nalt::rf<JointTrajectories> motion = nalt::rf_dynamic_cast<JointTrajectories>(child->d_behavior);
    if (motion)
      motion->setMirrored(mirrored);
  }
}

} // namespace vorn
