/*
 * Checks what Util derives from the feet's force sensors and the body model against values worked
 * out by hand. The force tests send a perception through feel, which also updates the model, and
 * only then query Util. getGRF and getZRAM print as they compute, so their calls run inside a
 * stdout capture.
 */
#include "Util/Util.hh"

#include "AgentModel/AgentModel.hh"
#include "support/Perception.hh"
#include "support/PlayerScene.hh"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using vorn::Util;

namespace {

// The shipped body standing straight (all joints at 0); the feet's soles are at z = -0.385.
class UtilBodyDynamics : public testing::Test {
protected:
  void feel(std::string const& forces) {
    testsupport::perceive("(time (now 1.00))" + forces);
    model().update();
  }

  nalt::AgentModel& model() { return nalt::SAgentModel::getInstance(); }

  testsupport::PlayerScene scene;
};

TEST_F(UtilBodyDynamics, CentreOfPressureWeighsTheFeetsContacts) {
  feel("(FRP (n lf) (c 0 0 -0.01) (f 0 0 30))(FRP (n rf) (c 0 0 -0.01) (f 0 0 10))");
  // Three quarters of the force is on the left foot, so x = (30 * -0.055 + 10 * 0.055) / 40 =
  // -0.0275. The contacts lie 0.01 below the feet's height of -0.375.
  EXPECT_TRUE(Util::getCOP().isApprox(Eigen::Vector3d(-0.0275, 0.025, -0.385), 1e-9))
      << Util::getCOP().transpose();
  feel("");
  EXPECT_EQ(Eigen::Vector3d::Zero(), Util::getCOP());
}

TEST_F(UtilBodyDynamics, GroundReactionAndZeroMomentPoint) {
  feel("(FRP (n lf) (c 0 0 -0.01) (f 0 0 20))(FRP (n rf) (c 0 0 -0.01) (f 1 0 20))");
  testing::internal::CaptureStdout();
  Eigen::Vector3d grf = Util::getGRF();
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Eigen::Vector3d(1, 0, 40), grf);
  EXPECT_THAT(printed, HasSubstr("fl:  0\n 0\n20\n"));
  EXPECT_THAT(printed, HasSubstr("sum:  1\n 0\n40\n"));

  testing::internal::CaptureStdout();
  Eigen::Vector3d zram = Util::getZRAM();
  printed = testing::internal::GetCapturedStdout();
  EXPECT_THAT(printed, HasSubstr("feetCenter: "));
  // Along the force from the centre of mass down to the feet's height.
  Eigen::Vector3d com = model().getCOM();
  // The summed force is (1, 0, 40), so each metre of drop shifts x by 1/40 and leaves y alone.
  double drop = com.z() + 0.375;
  EXPECT_TRUE(zram.isApprox(Eigen::Vector3d(com.x() - drop / 40, com.y(), -0.375), 1e-9)) << zram.transpose();
  EXPECT_TRUE(scene.debugger().texts().empty());

  // An almost horizontal force: 20 against 0.01 shifts the point 2000 m per metre of drop, which
  // brings out the debugger texts.
  feel("(FRP (n lf) (c 0 0 -0.01) (f 20 0 0.01))");
  testing::internal::CaptureStdout();
  zram = Util::getZRAM();
  testing::internal::GetCapturedStdout();
  EXPECT_GT(zram.norm(), 10);
  ASSERT_EQ(6u, scene.debugger().texts().size());
  EXPECT_EQ("boom!", scene.debugger().texts()[0]);

  feel("");
  testing::internal::CaptureStdout();
  EXPECT_EQ(Eigen::Vector3d::Zero(), Util::getZRAM());
  testing::internal::GetCapturedStdout();
}

TEST_F(UtilBodyDynamics, ForwardKinematicsGradient) {
  // An identity transform puts the joint at the origin. There z cross (1, 0, 0) is (0, 1, 0),
  // whose dot product with the way to each target, (0, 1, 0) or (0, -1, 0), is 1 or -1.
  nalt::rf<nalt::Joint> joint = new nalt::Joint();
  joint->d_transform.setIdentity();
  joint->d_axis = Eigen::Vector3d::UnitZ();
  // Turning about z moves (1, 0, 0) toward (1, 1, 0), and away from (1, -1, 0).
  EXPECT_EQ(1, Util::forwardKinematicsGrad({1, 0, 0}, {1, 1, 0}, joint));
  EXPECT_EQ(-1, Util::forwardKinematicsGrad({1, 0, 0}, {1, -1, 0}, joint));
}

} // namespace
