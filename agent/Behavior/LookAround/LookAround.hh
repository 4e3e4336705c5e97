#ifndef VORN_LOOKAROUND_HH
#define VORN_LOOKAROUND_HH

#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"

#include <string>

namespace vorn {

/// Sweeps the head in a fixed pattern of the game clock: the pan (slot 0) ±120° with a period of 2 s,
/// the tilt (slot 1) ±22.5° around -0.5 rad with a period of 0.5 s, so a whole sweep sees the field
/// around and near. The joint behaviours in the slots get "Angle" (radians) and "Gain" 0.2. Always
/// capable; no parameters.
class LookAround : public nalt::Behavior {
public:
  LookAround(std::string const& id, std::string const& behaviorTreeId);

  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;

private:
  SlotGoal d_pan;
  SlotGoal d_tilt;
  SlotGoal d_other;
};

} // namespace vorn

#endif
