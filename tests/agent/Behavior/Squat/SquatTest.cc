/*
 * Checks when a squat is judged worthwhile: the ball must pass close beside the robot on the side
 * away from the foot it stands on. The geometry is tested first as a static function fed with
 * plain vectors. The fixture then drives the whole behavior with sensor messages and a ball
 * velocity, so that foot forces, the predicted resting place, the play mode and the debug drawing
 * are covered too. Coordinates are relative to the robot, x to its right and y ahead.
 */
#include "Behavior/Squat/Squat.hh"
#include "Shape/Round.hh"
#include "support/JointTree.hh"

using vorn::Squat;

namespace {

// A foot's force vector; receiveOnLeftFoot() sends the same 20 along z for the left foot.
Eigen::Vector3d const loaded(0, 0, 20);
Eigen::Vector3d const unloaded(0, 0, 0);

TEST(SquatBall, PassesCloseBesideOnTheSideAwayFromTheStandingFoot) {
  // The rows pin the limits, which are inclusive: a sideways distance from 0.2 to 0.4, a resting
  // place at least 0.2 behind, and a ball not yet behind. So 0.2 passes and 0.19 does not.
  // Standing on both feet or on neither is refused.
  struct Case {
    char const* what;
    Eigen::Vector3d ball, rest, left, right;
    bool passes;
  } cases[] = {
      {"right of the robot, standing on the left foot", {0.3, 1, 0}, {0.3, -1, 0}, loaded, unloaded, true},
      {"right, on both feet", {0.3, 1, 0}, {0.3, -1, 0}, loaded, loaded, false},
      {"right, on the right foot", {0.3, 1, 0}, {0.3, -1, 0}, unloaded, loaded, false},
      {"right, in the air", {0.3, 1, 0}, {0.3, -1, 0}, unloaded, unloaded, false},
      {"left of the robot, standing on the right foot", {-0.3, 1, 0}, {-0.3, -1, 0}, unloaded, loaded, true},
      {"left, on the left foot", {-0.3, 1, 0}, {-0.3, -1, 0}, loaded, unloaded, false},
      {"stops 0.2 m behind", {0.3, 1, 0}, {0.3, -0.2, 0}, loaded, unloaded, true},
      {"stops 0.19 m behind", {0.3, 1, 0}, {0.3, -0.19, 0}, loaded, unloaded, false},
      {"level with the robot", {0.3, 0, 0}, {0.3, -1, 0}, loaded, unloaded, true},
      {"already behind", {0.3, -0.01, 0}, {0.3, -1, 0}, loaded, unloaded, false},
      {"passes 0.2 m away", {0.2, 1, 0}, {0.2, -1, 0}, loaded, unloaded, true},
      {"passes 0.4 m away", {0.4, 1, 0}, {0.4, -1, 0}, loaded, unloaded, true},
      {"passes 0.19 m away", {0.19, 1, 0}, {0.19, -1, 0}, loaded, unloaded, false},
      {"passes 0.41 m away", {0.41, 1, 0}, {0.41, -1, 0}, loaded, unloaded, false},
      {"crossing at a slant", {1, 1, 0}, {-0.4, -0.4, 0}, loaded, loaded, false},
      {"position not a number", {NAN, 1, 0}, {0.3, -1, 0}, loaded, unloaded, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled in by the call. Its value isn't compared here; the circle drawn in the fixture's
    // first test shows it.
    Eigen::Vector3d closest;
    EXPECT_EQ(c.passes, Squat::ballPassesBeside(c.ball, c.rest, c.left, c.right, closest));
  }
}

class SquatTest : public testsupport::JointFixture {
protected:
  void SetUp() override {
    start("<behavior id=\"squat\" type=\"Squat\"/>");
    d_squat = new Squat("squat", "t");
  }

  bool capable() {
    return d_squat->getCapability(nalt::rf<nalt::StateNode>(), new nalt::StateNode()).isCapable();
  }

  /// Standing on the left foot.
  void receiveOnLeftFoot(double now, std::string const& playMode) {
    receive(now, playMode, "(FRP (n lf) (c 0 0 0) (f 0 0 20))(FRP (n rf) (c 0 0 0) (f 0 0 0))");
  }

  nalt::rf<Squat> d_squat;
};

TEST_F(SquatTest, RollingBallPredictedBehindMakesItCapableAndDrawsThePathsNearestPoint) {
  // Started before the behavior is asked, so that the circle it draws can be found afterwards.
  debugger().start();
  receiveOnLeftFoot(5.0, "PlayOn");
  // Rolling toward the robot at 3 m/s: it comes to rest two metres on, behind the robot.
  setBall(Eigen::Vector3d(0.3, 1, 0.04), Eigen::Vector3d(0, -3, 0));
  EXPECT_TRUE(capable());
  std::vector<nalt::rf<nalt::Circle>> circles = debugger().shapesOf<nalt::Circle>();
  ASSERT_EQ(1u, circles.size());
  EXPECT_EQ("Squat", circles[0]->getName());
  // The path runs along x = 0.3 from y = 1 to y = -1, so it comes nearest to the robot at y = 0.
  // The ball's height of 0.04 is left out.
  EXPECT_TRUE(circles[0]->getCentre().isApprox(Eigen::Vector3d(0.3, 0, 0)));
  EXPECT_EQ(0.25, circles[0]->getRadius());
  EXPECT_EQ(2.0f, circles[0]->getThickness());
  EXPECT_EQ(Eigen::Vector4d(1, 1, 1, 1), circles[0]->getColour());

  // Slower than 0.5 m/s the ball is taken to stay where it is, in front.
  setBall(Eigen::Vector3d(0.3, 1, 0.04), Eigen::Vector3d(0, -0.45, 0));
  EXPECT_FALSE(capable());
  // The same ball on the other side: the robot stands on the wrong foot.
  setBall(Eigen::Vector3d(-0.3, 1, 0.04), Eigen::Vector3d(0, -3, 0));
  EXPECT_FALSE(capable());
  // Still only the first circle: the two refusals drew nothing.
  EXPECT_EQ(1u, debugger().shapesOf<nalt::Circle>().size());
}

TEST_F(SquatTest, NeverInKickOffsAndOwnSetPieces) {
  // Set once for both loops, so only the play mode can change the answer.
  setBall(Eigen::Vector3d(0.3, 1, 0.04), Eigen::Vector3d(0, -3, 0));
  double now = 5;
  // Player of the left team: "left" modes are ours.
  for (char const* mode : {"BeforeKickOff", "KickOff_Left", "KickOff_Right", "goal_kick_left",
                           "goal_kick_right", "free_kick_left"}) {
    // Moves the time on by 0.02 for each message, so no two carry the same time.
    receiveOnLeftFoot(now += 0.02, mode);
    EXPECT_FALSE(capable()) << mode;
  }
  for (char const* mode : {"PlayOn", "free_kick_right", "corner_kick_right", "Goal_Left"}) {
    receiveOnLeftFoot(now += 0.02, mode);
    EXPECT_TRUE(capable()) << mode;
  }
}

} // namespace
