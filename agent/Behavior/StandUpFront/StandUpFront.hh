#ifndef VORN_STANDUPFRONT_HH
#define VORN_STANDUPFRONT_HH

#include "Behavior/Behavior.hh"

#include <string>

namespace vorn {

/// Gets the robot up when it lies face down: the motion is the behaviour configured in its one slot
/// (a JointTrajectories). It is capable while lying face down (GetUp::posture), except before kick-off, and
/// stays committed to a running get-up until the robot has turned over on its back (forward axis more than
/// 0.9 up), 7 s have passed, or the game stops for a goal or before kick-off.
///
/// The slot may hold a second motion, named by the parameter "/still", played instead when a round starts
/// with the body lying still (GetUp::lyingStill) and not straight after the back get-up or the roll
/// (GetUp::handedOver): the other motion is timed from the last moment of a fall, or finishes their rise.
/// The choice is made as each round starts. A body whose configuration leaves that motion empty (a
/// motion without length, "22: 0;") plays the other one in every case.
class StandUpFront : public nalt::Behavior {
public:
  StandUpFront(std::string const& id, std::string const& behaviorTreeId);
  ~StandUpFront() override;

  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
  void update() override;
  bool achieveGoal() override;

  /// The id of the motion played from lying still; empty when there is none.
  std::string const& stillMotion() const { return d_still; }

private:
  /// Leaves only the motion for this start in the slot's choice.
  void choose(bool still);

  std::string d_still;
};

} // namespace vorn

#endif
