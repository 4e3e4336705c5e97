#ifndef VORN_AVOIDWALK_HH
#define VORN_AVOIDWALK_HH

#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"

#include <string>

namespace vorn {

/// A walk-direction filter that keeps the agent clear of the players around it while a team-mate,
/// not the agent, is the one going for the ball. It passes the parent's walk-direction goal ("Dir",
/// "Speed", "FaceDir") to its one slot with "Dir" made flat and of length 1 and, while another
/// team-mate is nearer the ball, pushed away from each live player within 2 m on the walking side:
/// nearly a full unit for a player touching the agent, half at 1 m, almost nothing at 2 m. No
/// parameters; always capable.
class AvoidWalk : public nalt::Behavior {
public:
  /// Players farther than this (metres) push nothing.
  static constexpr double REACH = 2.0;

  AvoidWalk(std::string const& id, std::string const& behaviorTreeId);

  /// The same for every step and slot. A parent goal without "Speed", "Dir" or "FaceDir" throws the
  /// goal's std::runtime_error naming it.
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;

private:
  SlotGoal d_out;
};

} // namespace vorn

#endif
