#ifndef VORN_PATHPLANNER_HH
#define VORN_PATHPLANNER_HH

#include "PolygonPaths/PathEnvironment.hh"

#include <Eigen/Core>
#include <vector>

namespace vorn {

/// Plans a walk to a field point around the live opponents near the way. Each such opponent is a
/// triangle: its base, 1.5 m wide, passes through the opponent across the line to the target, and its
/// apex lies 0.75 m behind the opponent, so the way round it bends early and passes close behind it.
/// Nothing of a plan is remembered for the next; the planner only keeps its containers, so that
/// planning every cycle allocates nothing, and counts its console lines per cycle.
class PathPlanner {
public:
  /// Opponents farther than this from the straight way (metres) are no obstacle.
  static constexpr double OBSTACLE_DISTANCE = 1.5;

  /// Field points to walk through to target, in order: [target] when no opponent is in the way,
  /// otherwise the agent's own position, the corners to pass and the target, all at z = 0; empty when
  /// there is no way (or the agent or the target stands inside an obstacle, or target is not a
  /// finite point). Draws the obstacles and the path while the debugger is on, and prints one line per
  /// live opponent that is no obstacle ("Not in range", "Too far from line"), at most one per opponent
  /// record in a cycle however often this planner plans in it.
  void plan(Eigen::Vector3d const& target, std::vector<Eigen::Vector3d>& path);
  std::vector<Eigen::Vector3d> plan(Eigen::Vector3d const& target);

private:
  void say(char const* line, double now, std::size_t perCycle);

  PathEnvironment d_environment;
  std::vector<PathEnvironment::Point> d_path;
  double d_consoleCycle = -1;
  std::size_t d_consoleLines = 0;
};

} // namespace vorn

#endif
