#ifndef VORN_PLANPATH_HH
#define VORN_PLANPATH_HH

#include "Behavior/Behavior.hh"
#include "PathPlanner/PathPlanner.hh"
#include "SlotGoal/SlotGoal.hh"

#include <Eigen/Core>
#include <string>
#include <vector>

namespace vorn {

/// A walk-direction filter: passes the parent's walk-direction goal ("Dir", "Speed", "FaceDir") to its
/// one slot with "Dir" turned toward the next point of a way planned around the opponents: the first
/// point more than 0.2 m away, or the last one when all are closer. "Dir" stays as given when no way
/// is found. No parameters; always capable.
class PlanPath : public nalt::Behavior {
public:
  /// Points nearer than this to the agent (metres) are already reached.
  static constexpr double REACHED = 0.2;

  PlanPath(std::string const& id, std::string const& behaviorTreeId);

  /// The same for every step and slot. A parent goal without "Speed", "Dir" or "FaceDir" throws the
  /// goal's std::runtime_error naming it.
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;

private:
  PathPlanner d_planner;
  SlotGoal d_out;
  std::vector<Eigen::Vector3d> d_path;
};

} // namespace vorn

#endif
