#ifndef VORN_PATHENVIRONMENT_HH
#define VORN_PATHENVIRONMENT_HH

#include <Eigen/Core>
#include <cstddef>
#include <vector>

namespace nalt {
class Polygon;
}

namespace vorn {

/// A plane region to find walking paths in: the inside of an outer boundary (a simple polygon) less
/// the insides of convex holes (the planner's are triangles). Holes may overlap or touch; the free
/// space is closed, so a path may run along a hole's edge and through the point where two holes touch.
///
/// Every answer takes a tolerance: a point counts as inside a hole only when it lies deeper than the
/// tolerance, and as outside the boundary only when it lies farther out than the tolerance. Nothing is
/// cached between searches; the containers keep their capacity, so rebuilding the same kind of scene
/// every cycle allocates nothing after the first.
class PathEnvironment {
public:
  typedef Eigen::Vector2d Point;

  /// Replaces the outer boundary (either orientation) and drops every hole. Consecutive repeated
  /// corners are dropped; with fewer than three corners left, or a corner that is not finite, there is
  /// no boundary and no point is free.
  void setBoundary(Point const* corners, std::size_t count);
  void setBoundary(std::vector<Point> const& corners) { setBoundary(corners.data(), corners.size()); }

  /// Adds a convex hole given by its corners in either order. A hole that is not convex, has a corner
  /// that is not finite, or has no area (fewer than three distinct corners, all on one line) is not
  /// added and gives false: it could not be blocked reliably, or blocks nothing.
  bool addHole(Point const* corners, std::size_t count);
  bool addHole(std::vector<Point> const& corners) { return addHole(corners.data(), corners.size()); }
  /// The (x, y) of every corner of the polygon, in its list order.
  bool addHole(nalt::Polygon const& polygon);

  std::size_t getHoleCount() const { return d_holes.size(); }

  /// Whether p is finite, not outside the boundary and not inside a hole (within the tolerance).
  bool isFree(Point const& p, double tolerance) const;
  /// Whether the segment from a to b stays in the free space (within the tolerance). Both ends must be
  /// free for a true answer.
  bool isVisible(Point const& a, Point const& b, double tolerance) const;

  /// The shortest path from start to finish through the free space, written into path (emptied first):
  /// start exactly, the corners it bends around, finish exactly. Empty when start or finish is not free
  /// or no path joins them.
  void shortestPath(Point const& start, Point const& finish, double tolerance, std::vector<Point>& path);

private:
  /// One edge of a hole or the boundary: from `from` to the next corner; `normal` is the unit normal
  /// pointing into the hole (for the boundary: into the free space).
  struct Edge {
    Point from;
    Point to;
    Point normal;
    double offset; // normal . from
  };
  struct Hole {
    std::size_t first; // index of its first edge in d_holeEdges
    std::size_t count;
    Point low, high; // bounding box
  };
  /// A corner the shortest path may bend around: a hole corner or a reflex corner of the boundary.
  struct Node {
    Point at;
    Point before, after; // the neighbouring corners of its polygon
  };

  /// The depth of p inside the hole: the least signed distance to its edges' lines.
  double depthInHole(Hole const& hole, Point const& p) const;
  bool insideBoundary(Point const& p, double tolerance) const;
  bool segmentEntersHole(Hole const& hole, Point const& a, Point const& b, double tolerance) const;
  bool segmentLeavesBoundary(Point const& a, Point const& b, double tolerance) const;
  /// Whether the segment from a node to p runs along the outside of the node's corner, as every bend
  /// of a shortest path does.
  static bool tangentAt(Node const& node, Point const& p, double tolerance);
  void collectNodes(double tolerance);

  std::vector<Edge> d_boundary;
  bool d_boundaryConvex = false;
  std::vector<Hole> d_holes;
  std::vector<Edge> d_holeEdges;

  // Search workspace, kept for its capacity.
  std::vector<Node> d_nodes;
  std::vector<double> d_distance;
  std::vector<int> d_previous;
  std::vector<char> d_settled;
  mutable std::vector<double> d_crossings;
  std::vector<Point> d_corners;
  std::vector<Point> d_polygonCorners;
};

/// The z of the cross product of two vectors of the plane: positive when b turns left of a.
inline double cross(PathEnvironment::Point const& a, PathEnvironment::Point const& b) {
  return a.x() * b.y() - a.y() * b.x();
}

} // namespace vorn

#endif
