#ifndef VORN_STANDUPBACK_HH
#define VORN_STANDUPBACK_HH

#include "Behavior/Behavior.hh"

#include <string>

namespace vorn {

/// Gets the robot up when it lies on its back: the motion is the behaviour configured in its one slot
/// (a JointTrajectories). It is capable while lying on the back (GetUp::posture), except before kick-off, and
/// stays committed to a running get-up until the robot has turned over face down (forward axis more than 0.98
/// down), 7 s have passed, or the game stops for a goal or before kick-off.
class StandUpBack : public nalt::Behavior {
public:
  StandUpBack(std::string const& id, std::string const& behaviorTreeId);
  ~StandUpBack() override;

  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
  void update() override;
};

} // namespace vorn

#endif
