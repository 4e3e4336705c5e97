#include "Cochlea/Cochlea.hh"
#include "Math/Math.hh"
#include "support/Messages.hh"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

using Eigen::Vector3d;
using nalt::Cochlea;
using nalt::Math;
using nalt::VisibleLine;
using testsupport::rad;

namespace {

// A seen line between two camera-frame points, as the decoder would build it.
VisibleLine makeLine(Vector3d const& a, Vector3d const& b) {
  VisibleLine line;
  line.polar1 = Math::cartesianToPolar(a);
  line.polar2 = Math::cartesianToPolar(b);
  line.cartesian1 = Math::polarToCartesian(line.polar1);
  line.cartesian2 = Math::polarToCartesian(line.polar2);
  line.length = (line.cartesian1 - line.cartesian2).norm();
  return line;
}

// The server's text of a line between two camera-frame points.
std::string lineText(Vector3d const& a, Vector3d const& b) {
  std::string text = "(L";
  for (auto const& point : {a, b}) {
    Vector3d p = Math::cartesianToPolar(point);
    char buffer[100];
    std::snprintf(buffer, sizeof buffer, " (pol %.17g %.17g %.17g)", p[0], p[1] * 180 / M_PI,
                  p[2] * 180 / M_PI);
    text += buffer;
  }
  return text + ")";
}

// A unit vector in the ground plane, turned by the angle from the direction toward the camera.
Vector3d direction(double degrees) {
  return Vector3d(std::sin(rad(degrees)), -std::cos(rad(degrees)), 0);
}

// count pairs of unit lines, 2 m apart, each pair meeting at its first end points at the given
// angle between the lines' directions (second to first end point). Their junction points have the
// mean (0, 8, 0) when count is 10.
std::string pairsText(int count, double degrees) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    Vector3d junction(2 * k - 9, 8, 0);
    text += lineText(junction, junction - direction(0));
    text += lineText(junction, junction - direction(degrees));
  }
  return text;
}

class CochleaLines : public ::testing::Test {
protected:
  void see(std::string const& lines, char const* time = "(time (now 5))") {
    cochlea.update(testsupport::parseMessage(std::string(time) + "(See " + lines + ")"));
  }

  Eigen::Vector4d centre() const { return cochlea.getInfo(Cochlea::iVisionCenterCircle); }

  Cochlea cochlea;
};

TEST_F(CochleaLines, JunctionsTakeTheFirstPairingThatMeets) {
  EXPECT_TRUE(cochlea.getLineJunctions({}, 0.4).empty());
  EXPECT_TRUE(cochlea.getLineJunctions({makeLine({0, 5, 0}, {1, 5, 0})}, 0.4).empty());

  // 0.4 apart is too far; 0.39 meets.
  EXPECT_TRUE(
      cochlea.getLineJunctions({makeLine({0, 5, 0}, {0, 6, 0}), makeLine({0.4, 5, 0}, {1, 5, 0})}, 0.4)
          .empty());
  EXPECT_EQ(1u,
            cochlea.getLineJunctions({makeLine({0, 5, 0}, {0, 6, 0}), makeLine({0.39, 5, 0}, {1, 5, 0})}, 0.4)
                .size());

  // Lines shorter than the distance touch at both ends: one junction, from first-first.
  VisibleLine a = makeLine({0, 5, 0}, {0.3, 5, 0});
  VisibleLine b = makeLine({0.3, 5, 0}, {0, 5, 0});
  auto both = cochlea.getLineJunctions({a, b}, 0.4);
  ASSERT_EQ(1u, both.size());
  EXPECT_EQ(a.polar1, both[0].polar1);
  EXPECT_EQ(b.polar1, both[0].polar2);

  // Second end point of the first line with the first end point of the second.
  VisibleLine c = makeLine({-1, 5, 0}, {0, 5, 0});
  VisibleLine d = makeLine({0, 5, 0}, {0, 6, 0});
  auto last = cochlea.getLineJunctions({c, d}, 0.4);
  ASSERT_EQ(1u, last.size());
  EXPECT_EQ(c.polar2, last[0].polar1);
  EXPECT_EQ(d.polar1, last[0].polar2);
  EXPECT_TRUE(last[0].cartesian1.isApprox(Vector3d(0, 5, 0)));
  EXPECT_TRUE(last[0].cartesian2.isApprox(Vector3d(0, 5, 0)));
  EXPECT_EQ(c.polar1, last[0].line1.polar1);
  EXPECT_EQ(d.polar2, last[0].line2.polar2);

  // A triangle: one junction per pair, in pair order.
  VisibleLine e = makeLine({0, 6, 0}, {-1, 5, 0});
  auto triangle = cochlea.getLineJunctions({c, d, e}, 0.4);
  ASSERT_EQ(3u, triangle.size());
  EXPECT_EQ(d.polar1, triangle[0].line2.polar1);
  EXPECT_EQ(e.polar1, triangle[1].line2.polar1);
  EXPECT_EQ(d.polar1, triangle[2].line1.polar1);
}

TEST_F(CochleaLines, CentreCircleFromItsTenChords) {
  see("");
  EXPECT_TRUE(centre().isZero(0));
  EXPECT_EQ(0, cochlea.getTimestamp(Cochlea::iVisionCenterCircle));

  Vector3d middle(0, 5, -0.5);
  std::string chords;
  for (int i = 0; i < 10; ++i) {
    Vector3d from = middle + 2 * Vector3d(std::cos(rad(36 * i)), std::sin(rad(36 * i)), 0);
    Vector3d to = middle + 2 * Vector3d(std::cos(rad(36 * (i + 1))), std::sin(rad(36 * (i + 1))), 0);
    chords += lineText(from, to);
  }
  // A long line elsewhere takes no part.
  see(chords + lineText({-3, 1, -0.5}, {3, 1, -0.5}));
  Eigen::Vector4d expected;
  expected << Math::cartesianToPolar(middle), 0;
  EXPECT_TRUE(expected.isApprox(centre(), 1e-9)) << centre().transpose();
  EXPECT_EQ(5, cochlea.getTimestamp(Cochlea::iVisionCenterCircle));
  EXPECT_EQ(5, cochlea.getDt(Cochlea::iVisionCenterCircle));

  // Without a time perceptor the estimate is stamped at 0.
  see(chords, "");
  EXPECT_TRUE(expected.isApprox(centre(), 1e-9));
  EXPECT_EQ(0, cochlea.getTimestamp(Cochlea::iVisionCenterCircle));
}

TEST_F(CochleaLines, OnlyExactlyTenJunctions) {
  struct Case {
    int pairs;
    bool estimate;
  } const cases[] = {{9, false}, {10, true}, {11, false}};
  for (auto const& c : cases) {
    see(pairsText(c.pairs, 36));
    EXPECT_EQ(c.estimate, !centre().isZero(0)) << c.pairs;
  }
  see(pairsText(10, 36));
  EXPECT_TRUE(Eigen::Vector4d(8, 0, 0, 0).isApprox(centre(), 1e-9)) << centre().transpose();
}

TEST_F(CochleaLines, JunctionAngleTestIsOneSided) {
  struct Case {
    double degrees;
    bool passes;
  } const cases[] = {{0, true},    {20, true},    {36, true},  {45, true},
                     {45.9, true}, {46.1, false}, {90, false}, {180, false}};
  for (auto const& c : cases) {
    see(pairsText(10, c.degrees));
    EXPECT_EQ(c.passes, !centre().isZero(0)) << c.degrees;
  }
}

TEST_F(CochleaLines, ParallelLinesWhoseCosineRoundsPastOne) {
  // Two copies of one line meet at angle 0, but for some directions the cosine of the decoded
  // directions rounds past 1. Find such a line among a few candidates.
  bool found = false;
  for (int i = 0; i < 200 && !found; ++i) {
    Vector3d junction(21 + 0.01 * i, 8, 0.25);
    Vector3d other = junction - Vector3d(0.1, 0.7, 0.3);
    see(pairsText(9, 36) + lineText(junction, other) + lineText(junction, other));
    auto const& lines = cochlea.getLines();
    ASSERT_EQ(20u, lines.size());
    Vector3d d = lines.back().cartesian1 - lines.back().cartesian2;
    if ((d / d.norm()).dot(d / d.norm()) > 1) {
      found = true;
      EXPECT_FALSE(centre().isZero(0)) << i;
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(CochleaLines, ShortMeansAtMostOneAndAHalfMetres) {
  // A line along the line of sight from 2 to 3.5 m is exactly 1.5 long.
  Vector3d junction(0, 2, 0);
  std::string exact = "(L (pol 2 0 0) (pol 3.5 0 0))" + lineText(junction, junction - direction(36));
  see(pairsText(9, 36) + exact);
  ASSERT_EQ(1.5, cochlea.getLines()[18].length);
  EXPECT_FALSE(centre().isZero(0));

  std::string longer =
      "(L (pol 2 0 0) (pol 3.5000000000000004 0 0))" + lineText(junction, junction - direction(36));
  see(pairsText(9, 36) + longer);
  ASSERT_GT(cochlea.getLines()[18].length, 1.5);
  EXPECT_TRUE(centre().isZero(0));
}

TEST_F(CochleaLines, LineWithoutLengthNeverPasses) {
  Vector3d junction(20, 8, 0);
  std::string point = lineText(junction, junction);
  see(pairsText(9, 36) + point + lineText(junction, junction - direction(36)));
  EXPECT_TRUE(centre().isZero(0));
}

} // namespace
