#include "Util/Util.hh"

#include "support/Perception.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

using vorn::Util;

namespace {

// The shipped configuration: a 30 x 20 field, penalty areas 1.8 deep and 3.9 wide.
class UtilField : public testing::Test {
protected:
  testsupport::PlayerScene scene;
};

TEST_F(UtilField, PenaltyAreaHasStrictBordersAndTakesTheConfiguredSizeForZero) {
  struct Case {
    Eigen::Vector3d pos;
    bool ours;
    double depth, width;
    bool inside;
  } const cases[] = {
      {{-14.5, 0, 0}, true, 0, 0, true},
      {{-14.5, 0, 0}, false, 0, 0, false},
      {{14.5, 0, 0}, false, 0, 0, true},
      {{-14.5, 1.95, 0}, true, 0, 0, false}, // |y| exactly half the width
      {{-14.5, 1.9, 0}, true, 0, 0, true},
      {{-13.2, 0, 0}, true, 0, 0, false},  // exactly on the area's front line
      {{-12.5, 2.5, 0}, true, 3, 6, true}, // a size of the call's own
      {{-12.5, 2.5, 0}, true, 3, 4, false},
  };
  for (auto const& c : cases)
    EXPECT_EQ(c.inside, Util::isInPenaltyArea(c.pos, c.ours, c.depth, c.width))
        << c.pos.transpose() << " " << c.ours;
}

TEST_F(UtilField, FieldWithMarginHasStrictBorders) {
  EXPECT_TRUE(Util::isInField({13.9, -8.9, 0}, 1));
  EXPECT_FALSE(Util::isInField({14, 0, 0}, 1));
  EXPECT_FALSE(Util::isInField({0, -9, 0}, 1));
  EXPECT_TRUE(Util::isInField({15.5, 0, 0}, -1)); // a negative margin grows the field
}

TEST_F(UtilField, PutIntoFieldClampsXAndYAndKeepsZ) {
  struct Case {
    Eigen::Vector3d pos, expected;
  } const cases[] = {
      {{20, -20, 0.3}, {14, -9, 0.3}},
      {{14, 12, 0}, {14, 9, 0}}, // on the shrunk border: outside, and clamped onto the same x
      {{3, 4, 1}, {3, 4, 1}},
      {{-30, 5, 0}, {-14, 5, 0}},
  };
  for (auto const& c : cases) {
    Eigen::Vector3d pos = c.pos;
    Util::putIntoFieldGlobal(pos, 1);
    EXPECT_EQ(c.expected, pos) << c.pos.transpose();
  }
}

TEST_F(UtilField, PutIntoFieldLocalClampsInTheFieldFrame) {
  scene.me(10, 5, M_PI);            // facing our own goal: local +y is field -x, local +x field +y
  Eigen::Vector3d outside(8, 1, 0); // field (9, 13)
  Util::putIntoFieldLocal(outside, 1);
  EXPECT_TRUE(outside.isApprox(Eigen::Vector3d(4, 1, 0), 1e-12)) << outside.transpose();

  Eigen::Vector3d inside(1, 2, -0.3);
  Util::putIntoFieldLocal(inside, 1);
  EXPECT_TRUE(inside.isApprox(Eigen::Vector3d(1, 2, -0.3), 1e-12)) << inside.transpose();
}

TEST_F(UtilField, GroundTruthReadsWhatTheServerSent) {
  EXPECT_EQ(Eigen::Vector3d::Zero(), Util::getSelfGT(false));
  testsupport::perceive("(time (now 1))(See (mypos 1 2 3) (ballpos 4 5 6))");
  EXPECT_EQ(Eigen::Vector3d(1, 2, 3), Util::getSelfGT(false));
  EXPECT_EQ(Eigen::Vector3d(1, 2, 0), Util::getSelfGT(true));
  EXPECT_EQ(Eigen::Vector3d(4, 5, 6), Util::getBallGT(false));
  EXPECT_EQ(Eigen::Vector3d(4, 5, 0), Util::getBallGT(true));
}

} // namespace
