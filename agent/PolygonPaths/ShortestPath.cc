#include "PolygonPaths/PathEnvironment.hh"

#include <cmath>

namespace vorn {

namespace {

// The first two nodes of a search are its start and its finish; corners follow.
constexpr int START = 0;
constexpr int FINISH = 1;

} // namespace

bool PathEnvironment::tangentAt(Node const& node, Point const& p, double tolerance) {
  Point d = p - node.at;
  double length = d.norm();
  if (length == 0)
    return true;
  // Neighbours clearly on both sides of the line: it cuts through the corner's wedge, and a path that
  // bends there could be shortened.
  double before = cross(d, node.before - node.at) / length;
  double after = cross(d, node.after - node.at) / length;
  return !((before > tolerance && after < -tolerance) || (before < -tolerance && after > tolerance));
}

void PathEnvironment::collectNodes(double tolerance) {
  // A shortest path bends only around corners that point into the free space: every corner of a
  // (convex) hole, and the corners of the boundary where it turns inward.
  for (Hole const& hole : d_holes)
    for (std::size_t i = 0; i < hole.count; ++i) {
      Edge const& edge = d_holeEdges[hole.first + i];
      Edge const& previous = d_holeEdges[hole.first + (i + hole.count - 1) % hole.count];
      if (isFree(edge.from, tolerance))
        d_nodes.push_back({edge.from, previous.from, edge.to});
    }
  if (d_boundaryConvex)
    return;
  std::size_t n = d_boundary.size();
  for (std::size_t i = 0; i < n; ++i) {
    Edge const& edge = d_boundary[i];
    Edge const& previous = d_boundary[(i + n - 1) % n];
    if (cross(previous.to - previous.from, edge.to - edge.from) < 0 && isFree(edge.from, tolerance))
      d_nodes.push_back({edge.from, previous.from, edge.to});
  }
}

void PathEnvironment::shortestPath(Point const& start, Point const& finish, double tolerance,
                                   std::vector<Point>& path) {
  path.clear();
  if (!(tolerance >= 0))
    tolerance = 0;
  if (!isFree(start, tolerance) || !isFree(finish, tolerance))
    return;
  d_nodes.clear();
  d_nodes.push_back({start, start, start});
  d_nodes.push_back({finish, finish, finish});
  collectNodes(tolerance);
  int n = static_cast<int>(d_nodes.size());
  d_distance.assign(n, HUGE_VAL);
  d_previous.assign(n, -1);
  d_settled.assign(n, 0);
  d_distance[START] = 0;

  // A* over the visibility graph with the straight distance to the finish as the estimate; an edge's
  // visibility is worked out only when the edge would shorten a tentative distance.
  for (;;) {
    int u = -1;
    double best = HUGE_VAL;
    for (int i = 0; i < n; ++i) {
      if (d_settled[i] || d_distance[i] == HUGE_VAL)
        continue;
      double estimate = d_distance[i] + (finish - d_nodes[i].at).norm();
      if (estimate < best) {
        best = estimate;
        u = i;
      }
    }
    if (u < 0)
      return; // the finish cannot be reached
    d_settled[u] = 1;
    if (u == FINISH)
      break;
    Node const& from = d_nodes[u];
    // The finish first: once it is reached, most other edges can no longer make a shorter path.
    for (int k = 0; k < n; ++k) {
      int v = k == 0 ? FINISH : k == FINISH ? START : k;
      if (d_settled[v])
        continue;
      Node const& to = d_nodes[v];
      double length = d_distance[u] + (to.at - from.at).norm();
      if (!(length < d_distance[v]) || length + (finish - to.at).norm() >= d_distance[FINISH])
        continue;
      if ((u > FINISH && !tangentAt(from, to.at, tolerance)) ||
          (v > FINISH && !tangentAt(to, from.at, tolerance)))
        continue;
      if (segmentLeavesBoundary(from.at, to.at, tolerance))
        continue;
      bool blocked = false;
      for (Hole const& hole : d_holes)
        if (segmentEntersHole(hole, from.at, to.at, tolerance)) {
          blocked = true;
          break;
        }
      if (blocked)
        continue;
      d_distance[v] = length;
      d_previous[v] = u;
    }
  }

  int count = 0;
  for (int v = FINISH; v >= 0; v = d_previous[v])
    ++count;
  path.resize(count);
  for (int v = FINISH, i = count - 1; v >= 0; v = d_previous[v], --i)
    path[i] = d_nodes[v].at;
}

} // namespace vorn
