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
    d_flat[0].at = motion.besideKeyFrames("flatat", NAN);
    d_flat[0].up = motion.besideKeyFrames("flatup", NAN);
  });
  checkFlat(d_flat[0]);
  // A body without a motion from folded knees of its own (nor the tree one) keeps the slot's.
  std::string const folded = getConfParam<std::string>("/foldedmotion", "");
  if (!folded.empty())
    JointTrajectories::forEachInFirstSlot(
        *this, [&](JointTrajectories& motion) { d_foldedMotion = motion.addMotion(folded); });
  if (d_foldedMotion != 0) {
    std::string const path = JointTrajectories::motionPath(folded, d_behaviorTreeId);
    d_foldedKnees = JointTrajectories::readBeside(path, "foldedknees", NAN);
    d_flat[1].at = JointTrajectories::readBeside(path, "flatat", NAN);
    d_flat[1].up = JointTrajectories::readBeside(path, "flatup", NAN);
    checkFlat(d_flat[1]);
  }
}

void Roll::checkFlat(Flat const& flat) const {
  // Given at all, both are needed: one alone would never let go, which would hide a typing slip. A
  // forward axis below 0.5 lies on a side as much as on the back, where the roll would start again.
  if (std::isnan(flat.at) != std::isnan(flat.up))
    throw std::runtime_error("Roll '" + d_id + "': \"flatat\" and \"flatup\" go together, each a number");
  if (!std::isnan(flat.at) && !(flat.at >= 0))
    throw std::runtime_error("Roll '" + d_id + "': \"flatat\" must be a number of seconds, 0 or more");
  if (!std::isnan(flat.up) && !(flat.up >= 0.5 && flat.up <= 1))
    throw std::runtime_error("Roll '" + d_id + "': \"flatup\" must be from 0.5 to 1");
}

void Roll::update() {
  Behavior::update();
  if (d_committed && flatOnBack())
    d_committed = false;
}

bool Roll::flatOnBack() {
  Flat const& bound = d_flat[d_playingFolded ? 1 : 0];
  if (std::isnan(bound.at))
    return false;
  bool flat = false;
  JointTrajectories::forEachInFirstSlot(*this, [&](JointTrajectories& motion) {
    // A not-a-number orientation is not flat.
    flat = flat ||
           (motion.d_curStep >= 0 && motion.motionTime() >= bound.at && GetUp::forwardAxisUp() > bound.up);
  });
  return flat;
}

bool Roll::achieveGoal() {
  GetUp::playing(GetUp::Posture::Side, *this);
  // The side is read as a round starts: the body turns through the other side while it rolls. So are
  // the knees: the roll straightens them.
  if (!d_committed) {
    mirror(GetUp::rightAxisUp() > 0);
    d_playingFolded = d_foldedMotion != 0 && GetUp::kneeAngle() < d_foldedKnees;
    std::size_t const number = d_playingFolded ? d_foldedMotion : 0;
    JointTrajectories::forEachInFirstSlot(*this, [&](JointTrajectories& motion) { motion.play(number); });
  }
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
