#include "Behavior/Roll/Roll.hh"

#include "Behavior/GetUp/GetUp.hh"
#include "Behavior/JointTrajectories/JointTrajectories.hh"

#include <cmath>
#include <stdexcept>
#include <string>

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
    d_flatAt = motion.besideKeyFrames("flatat", d_flatAt);
    d_flatUp = motion.besideKeyFrames("flatup", d_flatUp);
  });
  // Given at all, both are needed: one alone would never let go, which would hide a typing slip. A
  // forward axis below 0.5 lies on a side as much as on the back, where the roll would start again.
  if (std::isnan(d_flatAt) != std::isnan(d_flatUp))
    throw std::runtime_error("Roll '" + d_id + "': \"flatat\" and \"flatup\" go together, each a number");
  if (!std::isnan(d_flatAt) && !(d_flatAt >= 0))
    throw std::runtime_error("Roll '" + d_id + "': \"flatat\" must be a number of seconds, 0 or more");
  if (!std::isnan(d_flatUp) && !(d_flatUp >= 0.5 && d_flatUp <= 1))
    throw std::runtime_error("Roll '" + d_id + "': \"flatup\" must be from 0.5 to 1");
}

void Roll::update() {
  Behavior::update();
  if (d_committed && flatOnBack())
    d_committed = false;
}

bool Roll::flatOnBack() {
  if (std::isnan(d_flatAt))
    return false;
  bool flat = false;
  JointTrajectories::forEachInFirstSlot(*this, [&](JointTrajectories& motion) {
    // A not-a-number orientation is not flat.
    flat = flat ||
           (motion.d_curStep >= 0 && motion.motionTime() >= d_flatAt && GetUp::forwardAxisUp() > d_flatUp);
  });
  return flat;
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
