/*
 * Turns a list of field positions and facings into gait goals and keeps a measure of progress
 * along them. The constructor fills two parallel lists that share one index; generateGoal then
 * refreshes the position, advances the course, updates the score and builds the goal, in that
 * order. Ground truth alone decides progress, while the localiser converts the waypoint and the
 * facing into the agent's frame.
 */
#include "Behavior/WaypointWalk/WaypointWalk.hh"

#include "Util/Util.hh"

#include "Conf/Conf.hh"
#include "Localizer/Localizer.hh"
#include "WorldModel/WorldModel.hh"

#include <iostream>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace vorn {

double WaypointWalk::s_fitness = 0;

namespace {

/// The agent's last known ground-truth position, shared by every waypoint walk: a cycle without
/// ground truth keeps the last one.
Eigen::Vector3d& lastGroundTruth() {
  static Eigen::Vector3d position = Eigen::Vector3d::Zero();
  return position;
}

} // namespace

WaypointWalk::WaypointWalk(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("WaypointWalk", id, behaviorTreeId) {
  buildStepTree({1});
  std::string const where =
      "WaypointWalk behavior '" + id + "' in behavior tree '" + behaviorTreeId + "': param/waypoints ";
  nalt::XMLNodeSet nodes = nalt::SConf::getInstance().getParams(behaviorTreeId, id, "/waypoints");
  if (nodes.empty())
    throw std::runtime_error(where + "is missing");
  std::istringstream in(nodes.front().getContent());
  in.imbue(std::locale::classic());
  double x, y, fx, fy;
  while (in >> x) {
    // x is already read, so a failure here means a broken group: "1 2 1 0 5" stores one waypoint
    // and then throws.
    if (!(in >> y >> fx >> fy))
      throw std::runtime_error(where + "ends in a waypoint of fewer than four numbers");
    if (fx == 0 && fy == 0)
      throw std::runtime_error(where + "gives a waypoint no direction to face");
    d_waypoints.push_back(Eigen::Vector3d(x, y, 0));
    d_faceDirections.push_back(Eigen::Vector3d(fx, fy, 0));
    std::cerr << "waypoint: " << x << " " << y << " " << 0.0 << std::endl;
  }
  if (d_waypoints.empty())
    throw std::runtime_error(where + "holds no waypoint");
}

nalt::rf<nalt::StateNode> WaypointWalk::generateGoal(unsigned, unsigned) {
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  nalt::rf<nalt::StateNode> goal = new nalt::StateNode();
  nalt::rf<nalt::AndNode> conjunct = goal->addDisjunct()->addConjunct();

  // Bound by reference, so the assignment below updates the shared position. It comes before the
  // kick-off return, so the position is kept up to date while the agent stands waiting.
  Eigen::Vector3d& position = lastGroundTruth();
  Eigen::Vector3d groundTruth = Util::getSelfGT(true);
  // A server without ground truth sends none: the origin means "not known".
  if (groundTruth.allFinite() && groundTruth.norm() > 0.001)
    position = groundTruth;
  if (world.getPlayMode() == nalt::Types::BEFORE_KICKOFF) {
    conjunct->addVar("Type", "Stand");
    return goal;
  }

  if (d_legStart.z() < 0)
    d_legStart = position;
  Eigen::Vector3d waypoint = d_waypoints[d_current];
  Eigen::Vector3d toWaypoint = waypoint - position;
  std::cout << "To waypoint: " << toWaypoint.x() << " " << toWaypoint.y() << " " << toWaypoint.z() << " ("
            << toWaypoint.norm() << ")" << std::endl;
  // At most one waypoint is passed per call. The finished leg counts at its full straight length,
  // and the next one starts at the waypoint itself, not where the agent is. The constructor
  // refuses an empty list, so the modulo is valid; with three waypoints, index 2 goes back to 0.
  if (toWaypoint.norm() < REACHED) {
    d_completed += (waypoint - d_legStart).norm();
    d_legStart = waypoint;
    d_current = (d_current + 1) % d_waypoints.size();
    waypoint = d_waypoints[d_current];
  }
  Eigen::Vector3d target = localizer.globalToLocal(waypoint);
  target.z() = 0;
  // A direction: rotations only, field to torso, then torso to the upright local frame.
  Eigen::Vector3d face =
      localizer.getLocalTransformation().linear() *
      (localizer.getGlobalTransformation().linear().inverse() * d_faceDirections[d_current]);
  // Length of this leg plus finished legs minus the distance left. On a first leg from (0, 0) to
  // (4, 0) with the agent at (1, 0) it is 4 + 0 - 3 = 1; moving away from the waypoint lowers it.
  s_fitness = (waypoint - d_legStart).norm() + d_completed - (waypoint - position).norm();

  // A localiser that has lost itself gives no point to walk to.
  if (!target.allFinite() || !face.allFinite()) {
    conjunct->addVar("Type", "Stand");
    return goal;
  }
  conjunct->addVar("Type", "Walk");
  conjunct->addVar("TargetPos", target);
  conjunct->addVar("FaceDir", face);
  return goal;
}

} // namespace vorn
