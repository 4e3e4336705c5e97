#ifndef VORN_KEEPER_HH
#define VORN_KEEPER_HH

#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"

#include <string>

namespace vorn {

/// The goalkeeper's place: on a circle of radius "/guarddist" (1.5 m) around our goal midpoint, toward
/// where the ball will rest, or, while an opponent holds the ball, where the line from the ball's rest
/// point along that opponent's facing crosses the circle (the crossing nearer the rest point). The
/// place is bent around our goal posts and kept 0.3 m inside the field. Its one slot, normally the
/// gait-generator behaviour, gets "Type" "Walk", "TargetPos" the place and "FaceDir" the ball.
/// Always capable.
class Keeper : public nalt::Behavior {
public:
  Keeper(std::string const& id, std::string const& behaviorTreeId);

  /// The same for every step and slot.
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;

  double getGuardDist() const { return d_guardDist; }

private:
  double d_guardDist;
  SlotGoal d_out;
};

} // namespace vorn

#endif
