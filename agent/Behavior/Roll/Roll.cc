#include "Behavior/Roll/Roll.hh"

#include "Behavior/GetUp/GetUp.hh"

namespace vorn {

Roll::Roll(std::string const& id, std::string const& behaviorTreeId) : Behavior("Roll", id, behaviorTreeId) {
  buildStepTree({1});
}

Roll::~Roll() = default;

nalt::ConfidenceInterval Roll::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  return capable(!GetUp::beforeKickOff() && GetUp::posture() == GetUp::Posture::Side);
}

} // namespace vorn
