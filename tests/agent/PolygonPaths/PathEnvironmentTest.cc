/*
 * Checks the search for the shortest path inside a boundary and round convex holes. The order of
 * calls is fixed: setBoundary starts a scene and drops the earlier holes, addHole adds obstacles
 * or returns false, and shortestPath then fills the caller's vector, which stays empty when there
 * is no way. The cases cover exact corner points, refused input and how far a path may cut into a
 * hole.
 */
#include "PolygonPaths/PathEnvironment.hh"

#include "Shape/Polygon.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using vorn::PathEnvironment;
typedef PathEnvironment::Point P;

namespace {

// How deep a path or point may lie inside a hole and still count as outside.
constexpr double TOLERANCE = 0.001;

// Corners in counter-clockwise order, centred on the origin; half is half the side length.
std::vector<P> square(double half) {
  return {P(-half, -half), P(half, -half), P(half, half), P(-half, half)};
}

// Turns a path into text for the failure messages, so that a wrong route can be read from the test
// output.
std::string show(std::vector<P> const& path) {
  std::string text;
  for (P const& p : path)
    text += "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ") ";
  return text;
}

// One row of the table: a scene, the two ends and the path expected between them. The name is
// shown when a check of that row fails.
struct Environment {
  std::string name;
  std::vector<P> boundary;
  std::vector<std::vector<P>> holes;
  P start, finish;
  /// The expected path; empty when there is none.
  std::vector<P> path;
};

} // namespace

// Runs each scene through the same environment and compares the path corner by corner. For the
// single triangle the way below it measures 2 * 3.64 + 1 = 8.28 and the way over its tip 2 * 5 =
// 10, so the two lower corners are expected. In the L-shaped boundary a straight way that just
// touches the inner corner gets no extra point, while one that would cut across the corner bends
// there.
TEST(PathEnvironment, TableOfEnvironments) {
  P s(-4, 0), f(4, 0);
  std::vector<Environment> table = {
      {"no hole: the straight segment", square(10), {}, s, f, {s, f}},
      {"a hole beside the way changes nothing", square(10), {{P(-1, 1), P(1, 1), P(0, 3)}}, s, f, {s, f}},
      {"one triangle across the way: round its shorter side",
       square(10),
       {{P(-0.5, -1), P(0.5, -1), P(0, 3)}},
       s,
       f,
       {s, P(-0.5, -1), P(0.5, -1), f}},
      {"the same triangle given clockwise",
       square(10),
       {{P(0, 3), P(0.5, -1), P(-0.5, -1)}},
       s,
       f,
       {s, P(-0.5, -1), P(0.5, -1), f}},
      // The second triangle's upper corners lie inside the first; only the spike's tip is a way round.
      {"two overlapping triangles",
       square(10),
       {{P(-1, -1), P(1, -1), P(0, 3)}, {P(-0.5, 0), P(0.5, 0), P(0, -2)}},
       s,
       f,
       {s, P(0, -2), f}},
      // Two triangles sharing the edge from (-0.5, -1) to (0.5, 2) make one four-cornered obstacle.
      {"triangles touching along an edge",
       square(10),
       {{P(-0.5, -1), P(0.5, -1), P(0.5, 2)}, {P(-0.5, -1), P(0.5, 2), P(-0.5, 2.5)}},
       s,
       f,
       {s, P(-0.5, -1), P(0.5, -1), f}},
      // The free space is closed: the way through the one point the two tips share stays open.
      {"triangles touching at a point on the way",
       square(10),
       {{P(-1, -1), P(1, -1), P(0, 0)}, {P(-1, 1), P(0, 0), P(1, 1)}},
       s,
       f,
       {s, f}},
      {"a path along a hole's edge", square(10), {{P(-1, 0), P(1, 0), P(0, -1)}}, s, f, {s, f}},
      {"start on a hole's edge", square(10), {{P(-4, 0), P(-5, -1), P(-3, -1)}}, s, f, {s, f}},
      {"start inside a hole: no path", square(10), {{P(-5, -1), P(-3, -1), P(-4, 1)}}, s, f, {}},
      {"finish inside a hole: no path", square(10), {{P(3, -1), P(5, -1), P(4, 1)}}, s, f, {}},
      {"finish outside the boundary: no path", square(3), {}, P(0, 0), f, {}},
      {"finish on the boundary", square(4), {}, s, f, {s, f}},
      {"start equal to finish", square(10), {}, s, s, {s, s}},
      // Four overlapping bars round the finish.
      {"the finish walled in: no path",
       square(10),
       {{P(2, -1.2), P(6, -1.2), P(4, -0.6)},
        {P(2, 1.2), P(6, 1.2), P(4, 0.6)},
        {P(2.8, -2), P(2.8, 2), P(3.4, 0)},
        {P(5.2, -2), P(5.2, 2), P(4.6, 0)}},
       s,
       f,
       {}},
      {"an L-shaped boundary bends at its inner corner",
       {P(-5, -5), P(5, -5), P(5, 0), P(0, 0), P(0, 5), P(-5, 5)},
       {},
       P(-1, 4),
       P(4, -1),
       {P(-1, 4), P(0, 0), P(4, -1)}},
      {"a way through the inner corner of an L",
       {P(-5, -5), P(5, -5), P(5, 0), P(0, 0), P(0, 5), P(-5, 5)},
       {},
       P(-3, 3),
       P(3, -3),
       {P(-3, 3), P(3, -3)}},
      {"a way round the inner corner of an L",
       {P(-5, -5), P(5, -5), P(5, 0), P(0, 0), P(0, 5), P(-5, 5)},
       {},
       P(-3, 3),
       P(3, -1),
       {P(-3, 3), P(0, 0), P(3, -1)}},
  };
  // Environment and path are deliberately shared by the rows: a hole or a path point left over
  // from the row before would show up as a wrong result.
  PathEnvironment environment;
  std::vector<P> path;
  for (Environment const& e : table) {
    SCOPED_TRACE(e.name);
    environment.setBoundary(e.boundary);
    for (std::vector<P> const& hole : e.holes)
      EXPECT_TRUE(environment.addHole(hole));
    environment.shortestPath(e.start, e.finish, TOLERANCE, path);
    // Stops the test on a different length, because the loop below uses the same index for both
    // paths.
    ASSERT_EQ(e.path.size(), path.size()) << show(path);
    // Far tighter than TOLERANCE: corners must be the given ones, not points shifted by the
    // permitted depth.
    for (std::size_t i = 0; i < path.size(); ++i)
      EXPECT_LT((path[i] - e.path[i]).norm(), 1e-9) << show(path);
    if (!path.empty()) {
      // Exactly the given ends, not copies within the tolerance.
      EXPECT_EQ(e.start, path.front());
      EXPECT_EQ(e.finish, path.back());
    }
  }
}

// A refused hole returns false and must leave the scene as it was. Refused are fewer than three
// corners, shapes without area, corners that are not finite and shapes that are not convex.
TEST(PathEnvironment, HolesThatCannotBlockAreRefused) {
  PathEnvironment environment;
  environment.setBoundary(square(10));
  double nan = std::nan("");
  EXPECT_FALSE(environment.addHole({P(0, 0), P(1, 0)}));
  EXPECT_FALSE(environment.addHole({P(0, 0), P(1, 0), P(2, 0)})) << "no area";
  EXPECT_FALSE(environment.addHole({P(0, 0), P(1, 0), P(1, 0), P(0, 0)})) << "repeated corners";
  EXPECT_FALSE(environment.addHole({P(0, 0), P(1, nan), P(0, 1)}));
  // The corners turn left at (2, 0) but right at (1, 0.5), which no convex polygon does.
  EXPECT_FALSE(environment.addHole({P(0, 0), P(2, 0), P(1, 0.5), P(1, 2)})) << "not convex";
  // Five corners that wind round twice: every turn is to the left, yet it is no convex polygon.
  std::vector<P> star;
  // Each corner is 144 degrees after the last, so five steps make 720 degrees, two full rounds. A
  // check of the turning direction alone would accept this.
  for (int i = 0; i < 5; ++i)
    star.push_back(P(std::cos(i * 4 * M_PI / 5), std::sin(i * 4 * M_PI / 5)));
  EXPECT_FALSE(environment.addHole(star));
  EXPECT_EQ(0u, environment.getHoleCount());

  std::vector<P> path;
  // Several refused shapes lie on this way. A path of just the two ends shows that none of them
  // blocks it.
  environment.shortestPath(P(-4, 0), P(4, 0), TOLERANCE, path);
  EXPECT_EQ(2u, path.size());
  // The path still holds two points from the call before, so an empty result also shows that the
  // old content is cleared.
  environment.shortestPath(P(-4, nan), P(4, 0), TOLERANCE, path);
  EXPECT_TRUE(path.empty());
  environment.shortestPath(P(-4, 0), P(INFINITY, 0), TOLERANCE, path);
  EXPECT_TRUE(path.empty());

  // Without a boundary no point is free.
  environment.setBoundary({P(0, 0), P(1, 1)});
  // Both ends lie on the line between the two boundary points, and still count as not free.
  environment.shortestPath(P(0.5, 0.5), P(0.6, 0.6), TOLERANCE, path);
  EXPECT_TRUE(path.empty());
}

TEST(PathEnvironment, ShapeCornersBecomeAHoleAndTheToleranceHolds) {
  PathEnvironment environment;
  environment.setBoundary(square(10));
  // All corners are at height 7, while the environment works in the plane: only x and y matter for
  // the hole.
  nalt::Polygon::Vertices corners = {Eigen::Vector3d(-0.5, -1, 7), Eigen::Vector3d(0.5, -1, 7),
                                     Eigen::Vector3d(0, 3, 7)};
  ASSERT_TRUE(environment.addHole(nalt::Polygon(corners, Eigen::Vector4d(0, 0, 0, 1), "Plan")));
  EXPECT_FALSE(environment.isVisible(P(-4, 0), P(4, 0), TOLERANCE));
  // Up to the tolerance deep is still outside.
  EXPECT_TRUE(environment.isFree(P(0, -1 + 0.0009), TOLERANCE));
  // The lower side of the triangle is at y = -1, so this point is 0.0011 deep, just past the
  // tolerance of 0.001, while the one before is 0.0009 deep.
  EXPECT_FALSE(environment.isFree(P(0, -1 + 0.0011), TOLERANCE));
  // The same two depths for a whole segment, which runs parallel to the lower side and crosses the
  // triangle near its base.
  EXPECT_TRUE(environment.isVisible(P(-4, -1 + 0.0009), P(4, -1 + 0.0009), TOLERANCE));
  EXPECT_FALSE(environment.isVisible(P(-4, -1 + 0.0011), P(4, -1 + 0.0011), TOLERANCE));
  // A new boundary starts a new scene.
  environment.setBoundary(square(10));
  EXPECT_EQ(0u, environment.getHoleCount());
  // This is the segment the triangle blocked at the start of the test; it is open again because
  // the hole went with the old boundary.
  EXPECT_TRUE(environment.isVisible(P(-4, 0), P(4, 0), TOLERANCE));
}
