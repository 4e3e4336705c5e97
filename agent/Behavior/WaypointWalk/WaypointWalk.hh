#ifndef VORN_WAYPOINTWALK_HH
#define VORN_WAYPOINTWALK_HH

#include "Behavior/Behavior.hh"

#include <Eigen/Core>
#include <string>
#include <vector>

namespace vorn {

/// Walks a configured course of waypoints round and round, and measures how far along it the agent
/// has come, for tuning the walk. Its one slot gets a gait goal: walk to the current waypoint (through
/// the localiser), facing that waypoint's configured direction; stand before kick-off. Progress is
/// measured on the server's ground truth of the agent's position: a waypoint within 0.25 m of it is
/// reached and the next one (after the last: the first) becomes current. The course goes on where it
/// was across steps, resets and play modes. Always capable.
class WaypointWalk : public nalt::Behavior {
public:
  /// A waypoint nearer than this (metres) is reached.
  static constexpr double REACHED = 0.25;

  /// Reads "/waypoints": numbers four at a time, x y fx fy, a field position and the field direction
  /// to face there, until the text holds no further number. Writes each waypoint to standard error. A
  /// missing key, a course without a waypoint, a last group of fewer than four numbers or a facing
  /// of (0, 0) throw std::runtime_error naming the parameter.
  WaypointWalk(std::string const& id, std::string const& behaviorTreeId);

  /// The same for every step and slot; advances the course and s_fitness (not before kick-off). Prints
  /// the way to the current waypoint on standard output.
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;

  /// The course walked so far, metres: the legs finished plus the part of the current one covered. The
  /// waypoint fitness reports its running maximum.
  static double s_fitness;

  std::vector<Eigen::Vector3d> const& getWaypoints() const { return d_waypoints; }
  std::vector<Eigen::Vector3d> const& getFaceDirections() const { return d_faceDirections; }
  unsigned getCurrentIndex() const { return d_current; }

private:
  std::vector<Eigen::Vector3d> d_waypoints;
  std::vector<Eigen::Vector3d> d_faceDirections;
  unsigned d_current = 0;
  double d_completed = 0;
  /// Where the current leg began; z < 0 until the course has started.
  Eigen::Vector3d d_legStart = Eigen::Vector3d(0, 0, -1);
};

} // namespace vorn

#endif
