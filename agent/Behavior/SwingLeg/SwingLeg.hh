#ifndef VORN_SWINGLEG_HH
#define VORN_SWINGLEG_HH

#include "Behavior/Behavior.hh"

#include <array>
#include <string>

namespace vorn {

/// A short burst of fixed joint speeds: slot i gives its child (such as a MoveJoint) the "Speed"
/// that is the i-th of the twelve numbers of "/speeds" (radians per cycle). It holds the engine for
/// its first 0.1 s.
class SwingLeg : public nalt::Behavior {
public:
  static unsigned const s_slots = 12;

  /// "/speeds" missing, or not exactly twelve numbers, throws std::runtime_error.
  SwingLeg(std::string const& id, std::string const& behaviorTreeId);
  ~SwingLeg() override;

  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;
  /// Committed during the first 0.1 s of the step.
  void update() override;

  std::array<double, s_slots> const& getSpeeds() const { return d_speeds; }

private:
  std::array<double, s_slots> d_speeds;
  /// Built once: the goals never change.
  std::array<nalt::rf<nalt::StateNode>, s_slots> d_goals;
};

} // namespace vorn

#endif
