// Posture tests and the fall classification, from the torso orientation the localiser reports.
#include "ShippedBodyFixture.hh"
#include "support/Perception.hh"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>

using namespace nalt;

namespace {

// Checks how the model judges its posture from the torso's rotation, the gyro and the forces on
// the feet. The rotation is written straight into the test localiser, while gyro and forces travel
// as a message through the Cochlea and reach the model in update. The tests for lying need only
// the rotation; the direction of fall and standing on the feet also depend on the last cycle
// perceived. The message carries turning rates in degrees per second, hence the conversion factor.
double const degreesPerRadian = 180 / 3.141592653589793;

// The columns of the rotation are the torso's axes in the field frame: x to its right, y to its
// front and z up. A rotation stays in force until the next call of orient.
class Posture : public ShippedBodyFixture {
protected:
  /// The torso's rotation in the field frame.
  void orient(Eigen::Matrix3d const& rotation) { localizer().d_global.linear() = rotation; }
  /// A torso whose up axis (z) is `up` in the field frame; only that column is read by the fall test.
  void orientUp(Eigen::Vector3d const& up) {
    // Identity fills the other two columns, so the result is in general no true rotation. It
    // should not be used for a test that reads more than the up axis.
    Eigen::Matrix3d rotation = Eigen::Matrix3d::Identity();
    rotation.col(2) = up;
    orient(rotation);
  }

  /// One cycle with the gyro in rad/s and, when given, the vertical force on the feet.
  void perceive(Eigen::Vector2d const& gyro, double leftForce = -1, double rightForce = -1) {
    std::ostringstream message;
    // Seventeen significant digits are enough to carry a double through text unchanged; the
    // default of six would round the rates.
    message.precision(17);
    // Time must move on with each message. The first one is stamped 1.02.
    d_now += 0.02;
    message << "(time (now " << d_now << "))(GYR (n torso) (rt " << gyro.x() * degreesPerRadian << " "
            << gyro.y() * degreesPerRadian << " 0))";
    // A negative force leaves the sensor out of the message altogether, which is different from
    // reporting a force of 0.
    if (leftForce >= 0)
      message << "(FRP (n lf) (c 0 0 0) (f 0 0 " << leftForce << "))";
    if (rightForce >= 0)
      message << "(FRP (n rf) (c 0 0 0) (f 0 0 " << rightForce << "))";
    testsupport::perceive(message.str());
    // update passes what the Cochlea has just decoded on to the model, so it has to follow the
    // message.
    model().update();
  }

  double d_now = 1;
};

// The codes are 1 when the up axis leans toward -y, 2 toward +y, 3 toward -x and 4 toward +x, the
// larger component deciding; 0 means no fall. For (0.1, -0.6, 0.79) y outweighs x and is negative,
// giving 1. A force of 2 on either foot rules a fall out, but 1.99 on both does not, so the feet
// are judged singly and not by their sum.
TEST_F(Posture, DirectionOfFall) {
  struct Case {
    Eigen::Vector2d gyro;
    double leftForce, rightForce;
    Eigen::Vector3d up;
    int direction;
  } const cases[] = {
      {{1.0, 0.2}, -1, -1, {0.1, -0.6, 0.79}, 1},
      {{1.0, 0.2}, -1, -1, {0.1, 0.6, 0.79}, 2},
      {{1.0, 0.2}, -1, -1, {-0.6, 0.1, 0.79}, 3},
      {{1.0, 0.2}, -1, -1, {0.6, 0.1, 0.79}, 4},
      {{-0.2, -1.0}, -1, -1, {0.6, 0.6, 0.5}, 4},  // tie: toward x
      {{1.0, 0.2}, 2.0, -1, {0.1, -0.6, 0.79}, 0}, // a loaded foot
      {{1.0, 0.2}, -1, 2.0, {0.1, -0.6, 0.79}, 0}, // a loaded foot
      {{1.0, 0.2}, 1.99, 1.99, {0.1, -0.6, 0.79}, 1},
      {{0.5, 0.5}, -1, -1, {0.1, -0.6, 0.79}, 0}, // turning too slowly
      {{1.0, 0.2}, -1, -1, {0.0, 0.95, 0.3}, 0},  // up axis far along +y
      {{1.0, 0.2}, -1, -1, {0.5, 0.0, 0.85}, 0},  // nearly upright
      {{1.0, 0.2}, -1, -1, {0.0, -0.95, 0.3}, 1},
  };
  for (auto const& c : cases) {
    // A case with force -1 sends no foot reading, so each one starts from a newly initialised
    // Cochlea and does not lean on what an earlier case reported.
    Singleton<Cochlea>::initialize();
    orientUp(c.up);
    perceive(c.gyro, c.leftForce, c.rightForce);
    EXPECT_EQ(c.direction, model().getDirectionOfFall())
        << "gyro " << c.gyro.transpose() << ", forces " << c.leftForce << " " << c.rightForce << ", up "
        << c.up.transpose();
  }
}

// No message is perceived here: the localiser's rotation alone decides. The last row shows that a
// torso can be down without lying on its belly, back or side.
TEST_F(Posture, LyingStandingAndOnTheSide) {
  struct Case {
    char const* name;
    Eigen::Matrix3d rotation;
    bool down, belly, back, side;
  };
  auto about = [](Eigen::Vector3d const& axis, double angle) {
    return Eigen::AngleAxisd(angle, axis).toRotationMatrix();
  };
  // Turns the torso's front, its y axis, toward field +x. Multiplied from the left, it changes the
  // heading after the tilt and leaves what points down as it was: with -90 degrees about x the
  // front points to the ground, so the robot is on its belly.
  Eigen::Matrix3d facingX = about(Eigen::Vector3d::UnitZ(), -M_PI / 2);
  Case const cases[] = {
      {"upright", facingX, false, false, false, false},
      {"on the belly", facingX * about(Eigen::Vector3d::UnitX(), -M_PI / 2), true, true, false, false},
      {"on the back", facingX * about(Eigen::Vector3d::UnitX(), M_PI / 2), true, false, true, false},
      {"on the right side", about(Eigen::Vector3d::UnitY(), M_PI / 2), true, false, false, true},
      {"on the left side", about(Eigen::Vector3d::UnitY(), -M_PI / 2), true, false, false, true},
      {"leaning 30 degrees", about(Eigen::Vector3d::UnitX(), M_PI / 6), false, false, false, false},
      {"leaning 40 degrees", about(Eigen::Vector3d::UnitX(), 0.7), true, false, false, false},
  };
  for (auto const& c : cases) {
    orient(c.rotation);
    EXPECT_EQ(c.down, model().isDown(true)) << c.name;
    // The argument is the answer being asked about, so isDown(false) is true just when the robot
    // is not down.
    EXPECT_EQ(!c.down, model().isDown(false)) << c.name;
    EXPECT_EQ(c.belly, model().onMyBelly()) << c.name;
    EXPECT_EQ(c.back, model().onMyBack()) << c.name;
    EXPECT_EQ(c.side, model().onMySide()) << c.name;
  }
}

// Standing takes both an upright torso and a force on at least one foot. A force of 0.5 is enough,
// well below the 2 that rules out a fall.
TEST_F(Posture, OnMyFeetNeedsWeightOnAFoot) {
  orient(Eigen::Matrix3d::Identity());
  perceive({0, 0});
  EXPECT_FALSE(model().onMyFeet());
  perceive({0, 0}, 22.6, -1);
  EXPECT_TRUE(model().onMyFeet());
  perceive({0, 0}, -1, 0.5);
  EXPECT_TRUE(model().onMyFeet());
  // About 29 degrees of tilt, less than the 30 that do not yet count as down, already ends
  // standing. No new cycle has run, so the foot force of 0.5 still applies and the tilt is what
  // decides.
  orient(Eigen::AngleAxisd(0.5, Eigen::Vector3d::UnitX()).toRotationMatrix());
  EXPECT_FALSE(model().onMyFeet());
}

// Comparisons with NaN are false, so the posture tests must be written such that an unknown
// rotation claims nothing. isDown(false) is then true, being the opposite of isDown(true).
TEST_F(Posture, UnknownOrientationFailsEveryTest) {
  orient(Eigen::Matrix3d::Constant(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(model().isDown(true));
  EXPECT_TRUE(model().isDown(false));
  EXPECT_FALSE(model().onMyBelly());
  EXPECT_FALSE(model().onMyBack());
  EXPECT_FALSE(model().onMySide());
  // This gyro is fast enough to report a fall in DirectionOfFall, so the 0 below is due to the
  // orientation.
  perceive({1.0, 0.2}, -1, -1);
  EXPECT_FALSE(model().onMyFeet());
  EXPECT_EQ(0, model().getDirectionOfFall());
}

} // namespace
