#ifndef VORN_STANDUPFRONT_HH
#define VORN_STANDUPFRONT_HH

#include "Behavior/Behavior.hh"

#include <string>

namespace vorn {

/// Gets the robot up when it lies face down: the motion is the behaviour configured in its one slot
/// (a JointTrajectories). It is capable while lying face down (GetUp::posture), except before kick-off, and
/// stays committed to a running get-up until the robot has turned over on its back (forward axis more than
/// 0.9 up), 7 s have passed, or the game stops for a goal or before kick-off.
class StandUpFront : public nalt::Behavior {
public:
  StandUpFront(std::string const& id, std::string const& behaviorTreeId);
  ~StandUpFront() override;

  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
  void update() override;
};

} // namespace vorn

#endif
