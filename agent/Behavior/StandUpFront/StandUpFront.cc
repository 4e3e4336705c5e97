#include "Behavior/StandUpFront/StandUpFront.hh"

#include "Behavior/GetUp/GetUp.hh"

namespace vorn {

StandUpFront::StandUpFront(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("StandUpFront", id, behaviorTreeId) {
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

} // namespace vorn
