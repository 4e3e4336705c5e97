#include "Behavior/StandUpFront/StandUpFront.hh"

#include "Behavior/GetUp/GetUp.hh"
#include "Behavior/JointTrajectories/JointTrajectories.hh"

namespace vorn {

namespace {

/// The motions in the first slot of a behaviour's step tree.
template <class Visit>
void forEachMotion(nalt::Behavior& behavior, Visit visit) {
  for (nalt::rf<nalt::AST::Node> const& node : *behavior.d_tree->getChild(0)->getChild(0)) {
    nalt::rf<nalt::BehaviorNode> child = nalt::rf_dynamic_cast<nalt::BehaviorNode>(node);
    if (!child)
      continue;
    nalt::rf<JointTrajectories> motion = nalt::rf_dynamic_cast<JointTrajectories>(child->d_behavior);
    if (motion)
      visit(*motion);
  }
}

} // namespace

StandUpFront::StandUpFront(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("StandUpFront", id, behaviorTreeId) {
  buildStepTree({1});
}

StandUpFront::~StandUpFront() = default;

nalt::ConfidenceInterval StandUpFront::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  return capable(!GetUp::beforeKickOff() && GetUp::posture() == GetUp::Posture::Front);
}

void StandUpFront::constructed() {
  d_fallMotion = addMotion("/fallmotion");
  d_foldMotion = addMotion("/foldmotion");
}

std::size_t StandUpFront::addMotion(std::string const& param) {
  std::string const id = getConfParam<std::string>(param, "");
  std::size_t number = 0;
  // A body without that motion gets 0: its own motion serves that start.
  if (!id.empty())
    forEachMotion(*this, [&](JointTrajectories& motion) { number = motion.addMotion(id); });
  return number;
}

void StandUpFront::update() {
  Behavior::update();
  if (GetUp::letGo(*this, GetUp::forwardAxisUp() > 0.9))
    d_committed = false;
}

bool StandUpFront::achieveGoal() {
  // Not started since the last reset: a get-up begins. The motion after a fall rides on the fall's
  // turn, the one after the back get-up on the fold's; the roll and a failed try get the slot's.
  if (d_curStep < 0 && (d_fallMotion != 0 || d_foldMotion != 0)) {
    GetUp::FrontStart const start = GetUp::frontStart();
    std::size_t const number = start == GetUp::FrontStart::Fall       ? d_fallMotion
                               : start == GetUp::FrontStart::FromBack ? d_foldMotion
                                                                      : 0;
    forEachMotion(*this, [&](JointTrajectories& motion) { motion.play(number); });
  }
  GetUp::playing(GetUp::Posture::Front);
  return Behavior::achieveGoal();
}

} // namespace vorn
