#ifndef VORN_ARMSDOWN_HH
#define VORN_ARMSDOWN_HH

#include "Behavior/Behavior.hh"
#include "Types/Types.hh"

#include <array>
#include <string>

namespace vorn {

/// Holds a crouched stance with the arms hanging down: slot i gives joint i's behaviour (such as a
/// PIDMoveJointTo) a fixed "Angle": hips and ankles pitched 20 degrees, knees -40, the arms' first
/// joints -90, everything else 0.
class ArmsDown : public nalt::Behavior {
public:
  ArmsDown(std::string const& id, std::string const& behaviorTreeId);
  ~ArmsDown() override;

  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;

  /// The angle (radians) the stance gives a joint.
  static double angleOf(unsigned joint);

private:
  /// Built once: the goals never change.
  std::array<nalt::rf<nalt::StateNode>, nalt::Types::NJOINTS> d_goals;
};

} // namespace vorn

#endif
