#include "PathPlanner/PathPlanner.hh"

#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Shape/Lines.hh"
#include "Shape/Polygon.hh"
#include "WorldModel/WorldModel.hh"

#include <iostream>

namespace vorn {

namespace {

typedef PathEnvironment::Point Point;

/// The distance tolerance of the path search, metres.
constexpr double TOLERANCE = 0.001;

Eigen::Vector4d const BLACK(0, 0, 0, 1);

} // namespace

void PathPlanner::say(char const* line, double now, std::size_t perCycle) {
  if (now != d_consoleCycle) {
    d_consoleCycle = now;
    d_consoleLines = 0;
  }
  if (d_consoleLines >= perCycle)
    return;
  ++d_consoleLines;
  std::cout << line << std::endl;
}

std::vector<Eigen::Vector3d> PathPlanner::plan(Eigen::Vector3d const& target) {
  std::vector<Eigen::Vector3d> path;
  plan(target, path);
  return path;
}

void PathPlanner::plan(Eigen::Vector3d const& target, std::vector<Eigen::Vector3d>& path) {
  nalt::WorldModel& world = nalt::SWorldModel::getInstance();
  nalt::Localizer& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  path.clear();
  if (!target.allFinite())
    return;

  // Ten times the half field each way: far larger than the field, so it never decides a way round.
  double x = world.getFieldLength() * 0.5 * 10;
  double y = world.getFieldWidth() * 0.5 * 10;
  Point const boundary[4] = {Point(-x, y), Point(-x, -y), Point(x, -y), Point(x, y)};
  d_environment.setBoundary(boundary, 4);

  Eigen::Vector3d me = localizer.getMe()->getPositionGlobal(true);
  Eigen::Vector3d toTarget = target - me;
  // Standing on the target leaves no way for an opponent to be in.
  bool way = toTarget.x() != 0 || toTarget.y() != 0;
  nalt::Localizer::PlayerList const& opponents = localizer.getOpponents();
  double now = world.getTime();
  bool holes = false;
  for (nalt::rf<nalt::PlayerInfo> const& opponent : opponents) {
    if (!way || !opponent->alive)
      continue;
    Eigen::Vector3d o = opponent->getPositionGlobal(true);
    Eigen::Vector3d closest = nalt::Math::linePointClosestToPoint(me, toTarget, o, true);
    Eigen::Vector3d away = o - target;
    away.z() = 0;
    // An opponent on the target itself is beyond the way too (and gives no direction to build on).
    if (closest == me || closest == target || (away.x() == 0 && away.y() == 0)) {
      say("Not in range", now, opponents.size());
      continue;
    }
    if (!((closest - o).norm() <= OBSTACLE_DISTANCE)) {
      say("Too far from line", now, opponents.size());
      continue;
    }
    Eigen::Vector3d u = 0.75 * away / away.norm();
    Eigen::Vector3d n = nalt::Math::calcPerpend(u);
    n = 0.75 * n / n.norm();
    // Apex, then the base corners: clockwise, as n is u's clockwise perpendicular.
    Point const corners[3] = {Point(o.x() + u.x(), o.y() + u.y()), Point(o.x() + n.x(), o.y() + n.y()),
                              Point(o.x() - n.x(), o.y() - n.y())};
    if (debugger.isEnabled()) {
      nalt::Polygon::Vertices vertices;
      for (Point const& corner : corners)
        vertices.push_back(Eigen::Vector3d(corner.x(), corner.y(), 0));
      debugger.draw(new nalt::Polygon(vertices, BLACK, "Plan"));
    }
    if (d_environment.addHole(corners, 3))
      holes = true;
  }
  if (!holes) {
    path.push_back(target);
    return;
  }

  d_environment.shortestPath(Point(me.x(), me.y()), Point(target.x(), target.y()), TOLERANCE, d_path);
  Eigen::Vector3d previous(me.x(), me.y(), 0);
  for (Point const& point : d_path) {
    Eigen::Vector3d next(point.x(), point.y(), 0);
    if (debugger.isEnabled())
      debugger.draw(new nalt::LineSegment(previous, next, BLACK, "Plan", 2.0f));
    path.push_back(next);
    previous = next;
  }
}

} // namespace vorn
