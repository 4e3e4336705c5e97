#include "Behavior/StandUpBack/StandUpBack.hh"

#include "Behavior/GetUp/GetUp.hh"

namespace vorn {

StandUpBack::StandUpBack(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("StandUpBack", id, behaviorTreeId) {
  buildStepTree({1});
}

StandUpBack::~StandUpBack() = default;

nalt::ConfidenceInterval StandUpBack::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  return capable(!GetUp::beforeKickOff() && GetUp::posture() == GetUp::Posture::Back);
}

void StandUpBack::update() {
  Behavior::update();
  if (GetUp::letGo(*this, GetUp::forwardAxisUp() < -0.98))
    d_committed = false;
}

} // namespace vorn
