/*
 * Checks Util's inverse leg kinematics against the body model's own forward kinematics and against
 * angles from plain trigonometry. One path poses the model's joints, reads off where the ankle
 * lands and asks Util for the angles back; the other replaces the links by straight ones, for
 * which the answer is known in closed form. The remaining tests cover ankles beyond reach, input
 * that is not a number and a body without legs.
 */
#include "Util/Util.hh"

#include "AgentModel/AgentModel.hh"
#include "support/ConfText.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using nalt::Types;
using vorn::Util;

namespace {

// The helpers write to the shared body model: ankleFor leaves its pose behind and straightLinks
// changes the link lengths, so a test that needs the shipped lengths must not call straightLinks
// first.
class UtilLegs : public testing::Test {
protected:
  nalt::AgentModel& model() { return nalt::SAgentModel::getInstance(); }

  nalt::Joint& joint(Types::Joint id) { return *model().getJoint(id); }

  /// The leg's joints at the given angles (all others at 0): the ankle's position relative to the
  /// hip, in the torso's axes, as the body model's forward kinematics give it.
  Eigen::Vector3d ankleFor(Types::Side side, double yawPitch, double pitch, double roll, double knee) {
    // Every joint goes back to 0 first, so that no angle from an earlier case enters the forward
    // kinematics.
    for (int j = 0; j < Types::NJOINTS; ++j)
      joint(static_cast<Types::Joint>(j)).setAngle(0, 1);
    // The casts below rely on a leg's joints being consecutive in the enumeration: from the first
    // one on, yaw-pitch, pitch, roll, knee, and then the joint whose position is taken as the
    // ankle.
    int first = side == Types::LEFT ? Types::LLEG1 : Types::RLEG1;
    joint(static_cast<Types::Joint>(first)).setAngle(yawPitch, 1);
    joint(static_cast<Types::Joint>(first + 1)).setAngle(pitch, 1);
    joint(static_cast<Types::Joint>(first + 2)).setAngle(roll, 1);
    joint(static_cast<Types::Joint>(first + 3)).setAngle(knee, 1);
    // The transforms read below follow the new angles only after the posture has been updated.
    model().updatePosture(false, nalt::rf<nalt::BodyPart>(), false);
    return joint(static_cast<Types::Joint>(first + 4)).d_transform.translation() -
           joint(static_cast<Types::Joint>(first)).d_transform.translation();
  }

  /// Links straight along z (no rest lean), 0.1 m each.
  void straightLinks() {
    // Each link is the distance between two anchors, 0.05 + 0.05 = 0.1. Only the left leg is
    // changed, so the comparison of both sides in StraightLinksGiveTheTextbookAngles needs the
    // lengths to come from the left leg for either side.
    joint(Types::LLEG2).d_anchor2 = {0, 0, 0.05};
    joint(Types::LLEG4).d_anchor1 = {0, 0, -0.05};
    joint(Types::LLEG4).d_anchor2 = {0, 0, 0.05};
    joint(Types::LLEG5).d_anchor1 = {0, 0, -0.05};
  }

  testsupport::PlayerScene scene;
};

TEST_F(UtilLegs, AnglesComeBackThroughTheBodysForwardKinematics) {
  struct Case {
    double yawPitch, pitch, roll, knee;
  } const cases[] = {
      {0, 0.3, 0, -0.6},        {0, 0.8, 0.2, -1.4},   {0, -0.2, -0.25, -0.3},  {-0.4, 0.5, 0.1, -1.0},
      {-0.9, 1.0, -0.15, -1.9}, {0, 0.1, 0.05, -0.05}, {-0.2, 0.02, 0.3, -0.5},
  };
  for (Types::Side side : {Types::LEFT, Types::RIGHT})
    for (auto const& c : cases) {
      Eigen::Vector3d ankle = ankleFor(side, c.yawPitch, c.pitch, c.roll, c.knee);
      Util::LegAngles angles = Util::jointAnglesForAnklePos(ankle, side, c.yawPitch);
      Util::LegAngles expected;
      // The yaw-pitch is an input to the solver and is not handed back: its slot and the last two
      // stay 0.
      expected << 0, c.pitch, c.roll, c.knee, 0, 0;
      // isApprox is relative to the vectors' length, about 2.15 for the case with the knee at
      // -1.9, so the second condition also holds each single angle to 1e-6.
      EXPECT_TRUE(angles.isApprox(expected, 1e-6) && (angles - expected).cwiseAbs().maxCoeff() < 1e-6)
          << "side " << side << ": " << angles.transpose() << " instead of " << expected.transpose();
    }
}

TEST_F(UtilLegs, TheGaitsNeutralAnkleIsWithinReach) {
  // The real thigh (knee to hip pitch, 0.12 m) and shank (0.1 m) make the leg 0.22 m long.
  testing::internal::CaptureStdout();
  // The ankle is sqrt(0.01^2 + 0.2^2) = 0.2002 m from the hip, short of 0.22, so no message may be
  // printed.
  Util::LegAngles angles = Util::jointAnglesForAnklePos({0, -0.01, -0.2}, Types::LEFT, 0);
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_TRUE(ankleFor(Types::LEFT, 0, angles(1), angles(2), angles(3))
                  .isApprox(Eigen::Vector3d(0, -0.01, -0.2), 1e-9));
  // Standing: the ankle rule -(pitch + knee) keeps the foot level, which needs the knee bent.
  EXPECT_GT(angles(1), 0);
  EXPECT_LT(angles(3), 0);
}

TEST_F(UtilLegs, StraightLinksGiveTheTextbookAngles) {
  straightLinks();
  double const h = 0.15;
  Util::LegAngles angles = Util::jointAnglesForAnklePos({0, 0, -h}, Types::LEFT, 0);
  // Thigh, shank and the hip-ankle line form an isosceles triangle. Half of 0.15 over a link of
  // 0.1 is 0.75, so the hip pitch is acos(0.75), about 0.723, and the knee bends back by twice
  // that.
  EXPECT_NEAR(std::acos(h / 0.2), angles(1), 1e-12);
  EXPECT_NEAR(0, angles(2), 1e-12);
  EXPECT_NEAR(-2 * std::acos(h / 0.2), angles(3), 1e-12);
  EXPECT_NEAR(std::acos(h / 0.2), -(angles(1) + angles(3)), 1e-12); // the caller's level foot

  Util::LegAngles sideways = Util::jointAnglesForAnklePos({0.03, 0, -h}, Types::LEFT, 0);
  EXPECT_LT(sideways(2), 0);
  Util::LegAngles forward = Util::jointAnglesForAnklePos({0, 0.03, -h}, Types::LEFT, 0);
  EXPECT_GT(forward(1), angles(1));
  for (Util::LegAngles const& a : {angles, sideways, forward})
    EXPECT_TRUE(a(0) == 0 && a(4) == 0 && a(5) == 0) << a.transpose();
  // With no yaw-pitch the sides differ in nothing.
  EXPECT_EQ(sideways, Util::jointAnglesForAnklePos({0.03, 0, -h}, Types::RIGHT, 0));
}

TEST_F(UtilLegs, TooFarIsPulledOntoTheReachAndSaidSo) {
  straightLinks();
  testing::internal::CaptureStdout();
  Util::LegAngles angles = Util::jointAnglesForAnklePos({0, 0, -0.3}, Types::LEFT, 0);
  EXPECT_EQ("Ankle pos too far!\n", testing::internal::GetCapturedStdout());
  // Near 1, acos turns a rounding error of 1e-16 into an angle of about 1.5e-8, so the 1e-12 used
  // for the bent leg would be too tight here.
  EXPECT_NEAR(0, angles.cwiseAbs().maxCoeff(), 1e-7) << angles.transpose(); // stretched straight down
}

TEST_F(UtilLegs, UnreachableAnklesGiveFiniteAngles) {
  double const nan = std::numeric_limits<double>::quiet_NaN();
  Eigen::Vector3d const ankles[] = {
      {0, 0, 0},   {0, 0, -0.01}, {0.005, 0.005, 0}, {0, 0.3, 0},    {0, -0.3, 0},
      {0, 0, 0.3}, {0.3, 0, 0},   {1e6, -1e6, 1e6},  {nan, 0, -0.2},
  };
  for (Types::Side side : {Types::LEFT, Types::RIGHT})
    for (Eigen::Vector3d const& ankle : ankles) {
      // Ankles out of reach print a message; the capture keeps it out of the test log.
      testing::internal::CaptureStdout();
      Util::LegAngles angles = Util::jointAnglesForAnklePos(ankle, side, -0.3);
      testing::internal::GetCapturedStdout();
      EXPECT_TRUE(angles.allFinite()) << ankle.transpose() << ": " << angles.transpose();
    }
  // Not a number anywhere in: the leg stays straight.
  EXPECT_EQ(Util::LegAngles::Zero(), Util::jointAnglesForAnklePos({0, 0, -0.2}, Types::LEFT, nan));
}

TEST(UtilLegsBody, ABodyWithoutLegsIsAnError) {
  testsupport::PlayerScene scene;
  testsupport::useConf("<conf><agentmodel><bodypart name='torso' weight='1'/></agentmodel></conf>");
  // The body is built anew from the torso-only configuration, so there are no leg joints to take
  // lengths from.
  nalt::SAgentModel::getInstance().initBody();
  EXPECT_THROW(Util::jointAnglesForAnklePos({0, 0, -0.2}, Types::LEFT, 0), std::runtime_error);
}

} // namespace
