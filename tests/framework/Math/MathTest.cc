/*
 * Checks the geometry helpers of Math against values worked out by hand. The functions are static
 * and the tests share no state, so each block stands alone. Angles are in radians, and a polar
 * vector holds distance, azimuth and elevation in that order. Several helpers work in the ground
 * plane and drop z, which some cases show by giving the point a height.
 */
#include "Math/Math.hh"

#include <cmath>
#include <gtest/gtest.h>

using Eigen::Vector3d;
using nalt::Math;

namespace {

// Written as a plain comparison that must be true, so a NaN in a result fails instead of slipping
// through.
void expectNear(Vector3d const& expected, Vector3d const& actual, double tolerance = 1e-12) {
  EXPECT_TRUE((expected - actual).norm() <= tolerance)
      << "expected " << expected.transpose() << " got " << actual.transpose();
}

// Azimuth 0 is the y axis and grows towards -x: (-1, 0, 0) gives pi/2 and (1, 0, 0) gives -pi/2.
// Straight back gives -pi, not pi, and the zero vector gives azimuth -pi/2 instead of NaN.
TEST(Math, PolarConversions) {
  struct Case {
    Vector3d cartesian, polar;
  } cases[] = {{{0, 1, 0}, {1, 0, 0}},         {{1, 0, 0}, {1, -M_PI / 2, 0}},
               {{-1, 0, 0}, {1, M_PI / 2, 0}}, {{0, -1, 0}, {1, -M_PI, 0}},
               {{0, 0, 0}, {0, -M_PI / 2, 0}}, {{0, 1, -1}, {std::sqrt(2.0), 0, -M_PI / 4}}};
  for (auto const& c : cases) {
    Vector3d const polar = Math::cartesianToPolar(c.cartesian);
    expectNear(c.polar, polar);
    // The parts alone are the same to the bit.
    EXPECT_EQ(polar(1), Math::azimuthOf(c.cartesian));
    EXPECT_EQ(polar(2), Math::elevationOf(c.cartesian));
  }
  expectNear({-2, 0, 0}, Math::polarToCartesian({2, M_PI / 2, 0}));
  expectNear({0, 0, 1}, Math::polarToCartesian({1, 0, M_PI / 2}));
  Vector3d p(3, -1, 2);
  expectNear(p, Math::polarToCartesian(Math::cartesianToPolar(p)));
}

TEST(Math, Rotations) {
  expectNear({0, 1, 0}, Math::makeRotation({0, 0, M_PI / 2}) * Vector3d(1, 0, 0));
  expectNear({0, 0, 1}, Math::makeRotation({M_PI / 2, 0, 0}) * Vector3d(0, 1, 0));
  // Rx * Ry * Rz: the z rotation acts first.
  Eigen::Matrix3d expected =
      (Eigen::AngleAxisd(0.3, Vector3d::UnitX()) * Eigen::AngleAxisd(-0.4, Vector3d::UnitY()) *
       Eigen::AngleAxisd(1.1, Vector3d::UnitZ()))
          .toRotationMatrix();
  // Three different nonzero angles are needed here, since the single-axis cases above come out the
  // same in whatever order the factors are multiplied.
  auto r = Math::makeRotation({0.3, -0.4, 1.1});
  EXPECT_TRUE(r.linear().isApprox(expected));
  EXPECT_EQ(Vector3d::Zero(), r.translation());
  // The perpendicular is taken in the plane: (x, y, z) becomes (y, -x, 0), a quarter turn to the
  // right.
  expectNear({2, -1, 0}, Math::calcPerpend({1, 2, 3}));
}

// The last argument limits the result to the stretch from a to a + d. For the point (5, 1, 0) the
// foot lies at 2.5 times d, which is cut to 1 and gives (2, 0, 0), or is kept and gives (5, 0, 0).
TEST(Math, ClosestPointOnLine) {
  Vector3d a(0, 0, 0), d(2, 0, 0);
  expectNear({2, 0, 0}, Math::linePointClosestToPoint(a, d, {5, 1, 0}, true));
  expectNear({5, 0, 0}, Math::linePointClosestToPoint(a, d, {5, 1, 0}, false));
  expectNear({0, 0, 0}, Math::linePointClosestToPoint(a, d, {-1, 1, 0}, true));
  // The direction need not have length 1: the factor is 2 / 4 = 0.5, and half of (0, 2, 0) is (0,
  // 1, 0).
  expectNear({0, 1, 0}, Math::linePointClosestToPoint(a, {0, 2, 0}, {1, 1, 0}, false));
}

TEST(Math, Intersections) {
  Vector3d out(9, 9, 9);
  // The line meets the circle at x = -1 and x = 1; the crossing reported is the first one along
  // the direction.
  EXPECT_TRUE(Math::intersectLineCircle(out, {-2, 0, 0}, {1, 0, 0}, {0, 0, 0}, 1));
  expectNear({-1, 0, 0}, out);
  // A miss must leave the output argument as it was, so it is reset to a value that no crossing
  // here would give.
  out = Vector3d(9, 9, 9);
  EXPECT_FALSE(Math::intersectLineCircle(out, {-2, 2, 0}, {1, 0, 0}, {0, 0, 0}, 1));
  EXPECT_EQ(Vector3d(9, 9, 9), out);

  // The plane is given as normal and offset: (0, 0, 1, -2) means z - 2 = 0, so the ray going down
  // from z = 5 hits it at z = 2.
  expectNear({0, 0, 2}, Math::intersectVectorPlane({0, 0, 5}, {0, 0, -1}, {0, 0, 1, -2}));

  // General position: equals the quotient form.
  Vector3d p1(0, 0, 0), d1(1, 1, 0), p2(4, 0, 0), d2(-1, 1, 0);
  expectNear({2, 2, 0}, Math::intersectLines2D(p1, d1, p2, d2));
  // Axis-parallel first directions still give the true crossing.
  expectNear({0, 5, 0}, Math::intersectLines2D({0, -5, 0}, {0, 1, 0}, {-2, 1, 0}, {1, 2, 0}));
  expectNear({3, 1, 0}, Math::intersectLines2D({-5, 1, 0}, {1, 0, 0}, {3, 4, 0}, {0, -1, 0}));
  // Parallel lines have no crossing.
  EXPECT_TRUE(Math::intersectLines2D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}).array().isNaN().all());
}

TEST(Math, DistancesAndSides) {
  // The height is ignored: with z = 5 counted, the distance would be the root of 34 and not 3.
  EXPECT_DOUBLE_EQ(3, Math::distanceLinePoint({0, 0, 0}, {0, 1, 0}, {3, 7, 5}));
  EXPECT_DOUBLE_EQ(2, Math::distanceLinePoint({0, 0, 0}, {1, 0, 0}, {3, 2, 0}));
  Vector3d a(0, 0, 0), b(1, 0, 0);
  // The results follow the sign of (b - a) * (p - a): 0.5 is on the side of b, -0.5 is not. Zero
  // counts as the same side, which covers a point level with a and the case of a equal to b.
  EXPECT_TRUE(Math::atSameSideOf(a, b, {0.5, 3, 0}));
  EXPECT_FALSE(Math::atSameSideOf(a, b, {-0.5, 3, 0}));
  EXPECT_TRUE(Math::atSameSideOf(a, b, {0, 5, 0}));
  EXPECT_TRUE(Math::atSameSideOf(a, a, {-3, 5, 0}));
}

} // namespace
