#ifndef VORN_WALKTO_HH
#define VORN_WALKTO_HH

#include "Behavior/Behavior.hh"

#include <string>

namespace vorn {

/// Walks to one object of the localiser's table and keeps facing it: a gait goal of "Type" "Walk"
/// with "TargetPos" and "FaceDir" both the object's local position (z 0) for the gait-generator
/// behaviour in its one slot (straight ahead for "FaceDir" within a millimetre of the object). Before
/// kick-off, and while the object has no record or its estimate is not a number, it asks that
/// behaviour to stand. Always capable.
class WalkTo : public nalt::Behavior {
public:
  /// Reads "/target", the object (0 the ball, 1-11 team-mates, 12-22 opponents, 23-30 flags and goal
  /// posts, 31 the centre circle). A missing or other value names no object: std::runtime_error
  /// naming the parameter.
  WalkTo(std::string const& id, std::string const& behaviorTreeId);

  /// The same for every step and slot.
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;

  int getTarget() const { return d_target; }

private:
  int d_target;
};

} // namespace vorn

#endif
