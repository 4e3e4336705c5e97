/*
 * Pins down Util's stateless geometry helpers, mostly at their edges: missing directions, points
 * on borders, parameters outside the usual range and degenerate shapes. Each test calls the
 * functions directly with literal points, so no scene or body model is needed and the tests don't
 * depend on each other.
 */
#include "Util/Util.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using vorn::Util;

namespace {

double const inf = std::numeric_limits<double>::infinity();
double const nan = std::numeric_limits<double>::quiet_NaN();

TEST(UtilGeometry, NormalizedOrFallsBackWhereThereIsNoDirection) {
  Eigen::Vector3d const facing(1, 0, 0);
  EXPECT_TRUE(Util::normalizedOr({3, 4, 0}, facing).isApprox(Eigen::Vector3d(0.6, 0.8, 0)));
  // 1e-150 squares to 1e-300, which a double still holds, so even this tiny vector keeps its
  // direction; 1e-170 would square to 1e-340, which becomes 0.
  EXPECT_EQ(Eigen::Vector3d(0, 0, 1), Util::normalizedOr({0, 0, 1e-150}, facing));
  for (Eigen::Vector3d const& v :
       {Eigen::Vector3d(0, 0, 0), Eigen::Vector3d(1e-170, 0, 0) /* its square underflows */,
        Eigen::Vector3d(nan, 1, 0), Eigen::Vector3d(inf, 0, 0)})
    EXPECT_EQ(facing, Util::normalizedOr(v, facing)) << v.transpose();
  EXPECT_EQ(Util::ahead(), Util::normalizedOr(Eigen::Vector3d::Zero()));
}

TEST(UtilGeometry, TriangleInsideIsStrict) {
  Eigen::Vector3d const a(0, 0, 0), b(3, 0, 0), c(0, 3, 0);
  // The centroid, here (1, 1, 0), is inside any triangle that has an area.
  EXPECT_TRUE(Util::isInTriangle((a + b + c) / 3, a, b, c));
  EXPECT_FALSE(Util::isInTriangle(a, a, b, c));
  EXPECT_FALSE(Util::isInTriangle(b, a, b, c));
  EXPECT_FALSE(Util::isInTriangle({1.5, 0, 0}, a, b, c)); // on an edge
  EXPECT_FALSE(Util::isInTriangle({2, 2, 0}, a, b, c));
  EXPECT_FALSE(Util::isInTriangle({1, 0, 0}, a, b, {2, 0, 0})); // no area: nothing is inside
}

TEST(UtilGeometry, LineCrossesSectionOnlyStrictlyBetweenItsEnds) {
  // The framework's atSameSideOf(x, a, b) asks whether b lies on a's side of the line through x
  // perpendicular to a - x; for a crossing x on the section's line that is "x is not between a and b".
  Eigen::Vector3d const a(1, -1, 0), b(1, 1, 0);
  EXPECT_TRUE(Util::lineIntersectsLineSection({0, 0, 0}, {1, 0, 0}, a, b));
  // The line meets x = 1 at y = -0.5, one step backwards along the direction.
  EXPECT_TRUE(Util::lineIntersectsLineSection({0, 0, 0}, {-1, 0.5, 0}, a, b)); // the line, not a ray
  // This crossing is at (1, 2, 0), on the section's line but beyond b.
  EXPECT_FALSE(Util::lineIntersectsLineSection({0, 2, 0}, {1, 0, 0}, a, b));
  EXPECT_FALSE(Util::lineIntersectsLineSection({0, 1, 0}, {1, 0, 0}, a, b)); // through an end
  EXPECT_FALSE(Util::lineIntersectsLineSection({0, 0, 0}, {0, 1, 0}, a, b)); // parallel
  EXPECT_FALSE(Util::lineIntersectsLineSection({0, 0, 0}, {1, 0, 0}, a, a)); // no section
}

TEST(UtilGeometry, BezierCurves) {
  Eigen::Vector3d const p0(0, 0, 0), p1(1, 2, 0), p2(2, 0, 1), p3(3, 3, 3);
  EXPECT_EQ(p0, Util::bezierQuad(p0, p1, p2, 0));
  EXPECT_EQ(p2, Util::bezierQuad(p0, p1, p2, 1));
  EXPECT_TRUE(Util::bezierQuad(p0, p1, p2, 0.5).isApprox(Eigen::Vector3d(1, 1, 0.25)));
  // At t = 2 the weights (1-t)^2, 2t(1-t) and t^2 are 1, -4 and 4; they still sum to 1.
  EXPECT_TRUE(Util::bezierQuad(p0, p1, p2, 2).isApprox(4 * p2 - 4 * p1 + p0)); // unclamped
  EXPECT_EQ(p1, Util::bezierCube(p1, p1, p1, p1, 0.5));
  EXPECT_EQ(p3, Util::bezierCube(p0, p1, p2, p3, 1));
  EXPECT_TRUE(Util::bezierCube(p0, p1, p2, p3, 0.5).isApprox((p0 + 3 * p1 + 3 * p2 + p3) / 8));
}

TEST(UtilGeometry, LinearInterpolationAndAttraction) {
  // The arguments are x, then the points (0, 0) and (4, 8): with slope 2, x = 2 gives 4 and x = -1
  // gives -2.
  EXPECT_FLOAT_EQ(4, Util::getLinearInterpolation(2, 0, 0, 4, 8));
  EXPECT_FLOAT_EQ(-2, Util::getLinearInterpolation(-1, 0, 0, 4, 8)); // unclamped
  EXPECT_FLOAT_EQ(3, Util::getLinearInterpolation(5, 1, 3, 1, 7));   // no line: its first point
  EXPECT_EQ(0.0f, Util::getAttraction(2, 1, 1));
  EXPECT_EQ(1.0f, Util::getAttraction(1, 2, 1));
  // 0.75 - 0.125 = 0.625, a value strictly between the 0 and 1 of the two cases above.
  EXPECT_FLOAT_EQ(0.5f * 0.5f * 3 - 0.5f * 0.5f * 0.5f, Util::getAttraction(0.5f, 3, 1));
}

// The wave has the period 2 pi and the slope 2 / pi around 0, so pi / 4 gives 0.5. Negative inputs
// must wrap too: -7 pi / 2 plus two periods is pi / 2, hence 1. For -1e-20, adding 2 pi rounds to
// 2 pi itself, so the period's very end has to give 0 as well.
TEST(UtilGeometry, SawToothStaysOnTheWaveForAnyInput) {
  struct Case {
    double x, y;
  } const cases[] = {
      {0, 0},
      {M_PI / 4, 0.5},
      {M_PI / 2, 1},
      {M_PI, 0},
      {3 * M_PI / 2, -1},
      {2 * M_PI, 0},
      {2 * M_PI + M_PI / 2, 1},
      {-M_PI / 2, -1},
      {-M_PI / 4, -0.5},
      {-3 * M_PI / 2, 1},
      {-7 * M_PI / 2, 1},
      {-1e-20, 0},
  };
  for (auto const& c : cases)
    EXPECT_NEAR(c.y, Util::sawTooth(c.x), 1e-12) << c.x;
  // The step is no simple fraction of the period, so the samples fall on varying phases over more
  // than twelve periods.
  for (double x = -40; x < 40; x += 0.37)
    EXPECT_LE(std::abs(Util::sawTooth(x)), 1.0) << x;
}

} // namespace
