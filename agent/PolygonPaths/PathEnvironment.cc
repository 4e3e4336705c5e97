#include "PolygonPaths/PathEnvironment.hh"

#include "Shape/Polygon.hh"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

typedef PathEnvironment::Point Point;

/// Twice the signed area: positive for counter-clockwise corners.
double doubleArea(std::vector<Point> const& corners) {
  double sum = 0;
  for (std::size_t i = 0; i < corners.size(); ++i)
    sum += cross(corners[i], corners[(i + 1) % corners.size()]);
  return sum;
}

/// Copies the corners without consecutive repeats (the last against the first too); false when one
/// is not finite.
bool copyCorners(Point const* corners, std::size_t count, std::vector<Point>& out) {
  out.clear();
  for (std::size_t i = 0; i < count; ++i) {
    if (!corners[i].allFinite())
      return false;
    if (out.empty() || corners[i] != out.back())
      out.push_back(corners[i]);
  }
  while (out.size() > 1 && out.back() == out.front())
    out.pop_back();
  return true;
}

double distanceToSegment(Point const& p, Point const& a, Point const& b) {
  Point d = b - a;
  double length2 = d.squaredNorm();
  double t = length2 > 0 ? std::clamp((p - a).dot(d) / length2, 0.0, 1.0) : 0.0;
  return (a + t * d - p).norm();
}

} // namespace

void PathEnvironment::setBoundary(Point const* corners, std::size_t count) {
  d_boundary.clear();
  d_holes.clear();
  d_holeEdges.clear();
  d_boundaryConvex = false;
  if (!copyCorners(corners, count, d_corners) || d_corners.size() < 3)
    return;
  double area = doubleArea(d_corners);
  if (!(area != 0) || !std::isfinite(area))
    return;
  // Counter-clockwise, so the free side of every edge is on its left.
  if (area < 0)
    std::reverse(d_corners.begin(), d_corners.end());
  std::size_t n = d_corners.size();
  d_boundaryConvex = true;
  for (std::size_t i = 0; i < n; ++i) {
    Point const& from = d_corners[i];
    Point const& to = d_corners[(i + 1) % n];
    Point d = to - from;
    Point normal = Point(-d.y(), d.x()) / d.norm();
    d_boundary.push_back({from, to, normal, normal.dot(from)});
    if (cross(d, d_corners[(i + 2) % n] - to) < 0)
      d_boundaryConvex = false;
  }
}

bool PathEnvironment::addHole(Point const* corners, std::size_t count) {
  if (!copyCorners(corners, count, d_corners) || d_corners.size() < 3)
    return false;
  double area = doubleArea(d_corners);
  if (!(area != 0) || !std::isfinite(area))
    return false;
  if (area < 0)
    std::reverse(d_corners.begin(), d_corners.end());
  std::size_t n = d_corners.size();
  // Convex and simple: every turn is to the left (or straight on) and they add up to one full turn.
  double turning = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Point d1 = d_corners[(i + 1) % n] - d_corners[i];
    Point d2 = d_corners[(i + 2) % n] - d_corners[(i + 1) % n];
    double turn = std::atan2(cross(d1, d2), d1.dot(d2));
    if (turn < -1e-9)
      return false;
    turning += turn;
  }
  if (std::fabs(turning - 2 * M_PI) > 1e-6)
    return false;
  Hole hole;
  hole.first = d_holeEdges.size();
  hole.count = n;
  hole.low = hole.high = d_corners[0];
  for (std::size_t i = 0; i < n; ++i) {
    Point const& from = d_corners[i];
    Point const& to = d_corners[(i + 1) % n];
    Point d = to - from;
    Point normal = Point(-d.y(), d.x()) / d.norm();
    d_holeEdges.push_back({from, to, normal, normal.dot(from)});
    hole.low = hole.low.cwiseMin(from);
    hole.high = hole.high.cwiseMax(from);
  }
  d_holes.push_back(hole);
  return true;
}

bool PathEnvironment::addHole(nalt::Polygon const& polygon) {
  d_polygonCorners.clear();
  for (Eigen::Vector3d const& corner : polygon.getVertices())
    d_polygonCorners.push_back(Point(corner.x(), corner.y()));
  return addHole(d_polygonCorners.data(), d_polygonCorners.size());
}

double PathEnvironment::depthInHole(Hole const& hole, Point const& p) const {
  double depth = HUGE_VAL;
  for (std::size_t i = hole.first; i < hole.first + hole.count; ++i)
    depth = std::min(depth, d_holeEdges[i].normal.dot(p) - d_holeEdges[i].offset);
  return depth;
}

bool PathEnvironment::insideBoundary(Point const& p, double tolerance) const {
  if (d_boundary.empty())
    return false;
  if (d_boundaryConvex) {
    for (Edge const& edge : d_boundary)
      if (edge.normal.dot(p) - edge.offset < -tolerance)
        return false;
    return true;
  }
  // Even-odd rule, after points on (or within the tolerance of) the boundary line.
  bool inside = false;
  for (Edge const& edge : d_boundary) {
    if (distanceToSegment(p, edge.from, edge.to) <= tolerance)
      return true;
    if ((edge.from.y() > p.y()) != (edge.to.y() > p.y())) {
      double x = edge.from.x() +
                 (p.y() - edge.from.y()) / (edge.to.y() - edge.from.y()) * (edge.to.x() - edge.from.x());
      if (x > p.x())
        inside = !inside;
    }
  }
  return inside;
}

bool PathEnvironment::isFree(Point const& p, double tolerance) const {
  if (!p.allFinite() || !insideBoundary(p, tolerance))
    return false;
  for (Hole const& hole : d_holes)
    if (depthInHole(hole, p) > tolerance)
      return false;
  return true;
}

bool PathEnvironment::segmentEntersHole(Hole const& hole, Point const& a, Point const& b,
                                        double tolerance) const {
  if (std::max(a.x(), b.x()) <= hole.low.x() + tolerance ||
      std::min(a.x(), b.x()) >= hole.high.x() - tolerance ||
      std::max(a.y(), b.y()) <= hole.low.y() + tolerance ||
      std::min(a.y(), b.y()) >= hole.high.y() - tolerance)
    return false;
  // Clip the segment a + t (b - a), t in [0, 1], to the hole shrunk by the tolerance: what is left
  // lies deeper inside than the tolerance allows.
  Point d = b - a;
  double enter = 0, leave = 1;
  for (std::size_t i = hole.first; i < hole.first + hole.count; ++i) {
    Edge const& edge = d_holeEdges[i];
    double start = edge.normal.dot(a) - edge.offset - tolerance;
    double rate = edge.normal.dot(d);
    if (rate == 0) {
      if (start <= 0)
        return false;
      continue;
    }
    double t = -start / rate;
    if (rate > 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
    if (enter >= leave)
      return false;
  }
  return true;
}

bool PathEnvironment::segmentLeavesBoundary(Point const& a, Point const& b, double tolerance) const {
  // Inside a convex boundary the segment between two inside points stays inside.
  if (d_boundaryConvex)
    return false;
  // Cut the segment where it meets the boundary; each piece is wholly inside or wholly outside, so
  // its midpoint tells which.
  Point d = b - a;
  d_crossings.clear();
  d_crossings.push_back(0);
  for (Edge const& edge : d_boundary) {
    Point e = edge.to - edge.from;
    double denominator = cross(d, e);
    if (denominator == 0)
      continue;
    Point w = edge.from - a;
    double t = cross(w, e) / denominator;
    double s = cross(w, d) / denominator;
    if (t > 0 && t < 1 && s >= -1e-9 && s <= 1 + 1e-9)
      d_crossings.push_back(t);
  }
  d_crossings.push_back(1);
  std::sort(d_crossings.begin(), d_crossings.end());
  for (std::size_t i = 0; i + 1 < d_crossings.size(); ++i)
    if (!insideBoundary(a + 0.5 * (d_crossings[i] + d_crossings[i + 1]) * d, tolerance))
      return true;
  return false;
}

bool PathEnvironment::isVisible(Point const& a, Point const& b, double tolerance) const {
  if (!isFree(a, tolerance) || !isFree(b, tolerance) || segmentLeavesBoundary(a, b, tolerance))
    return false;
  for (Hole const& hole : d_holes)
    if (segmentEntersHole(hole, a, b, tolerance))
      return false;
  return true;
}

} // namespace vorn
