#ifndef VORN_ROLL_HH
#define VORN_ROLL_HH

#include "Behavior/Behavior.hh"

#include <string>

namespace vorn {

/// Rolls the robot off its side onto its front or back, from where the stand-ups take over: the
/// motion is the behaviour configured in its one slot (a JointTrajectories). Capable while lying on
/// a side (GetUp::posture), except before kick-off.
class Roll : public nalt::Behavior {
public:
  Roll(std::string const& id, std::string const& behaviorTreeId);
  ~Roll() override;

  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
};

} // namespace vorn

#endif
