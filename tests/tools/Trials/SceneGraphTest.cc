// Reading the monitor stream's scene graph: robots, ball and game state, whole graphs and changes,
// and messages no server sends.
#include "trials/SceneGraph.hh"
#include "support/TestData.hh"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace trials;

namespace {

/// One ball and one robot of type 3, right team, number 7, under a root moved 10 m along x, its
/// chest facing -x.
std::string const s_whole =
    "((time 1.5)(play_mode 3)(half 2)(score_left 2)(score_right 1)(team_left A)(team_right B))(RSG 0 1)("
    "(nd TRF (SLT 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1)"
    " (nd TRF (SLT 1 0 0 0 0 1 0 0 0 0 1 0 1 2 0.042 1) (nd StaticMesh (load models/soccerball.obj))))"
    "(nd TRF (SLT 1 0 0 0 0 1 0 0 0 0 1 0 10 0 0 1)"
    " (nd TRF (SLT 0 1 0 0 -1 0 0 0 0 0 1 0 -13 1 0.38 1)"
    "  (nd TRF (SLT -1 0 0 0 0 0 1 0 0 1 0 0 0 0 0 1)"
    "   (nd StaticMesh (setVisible 1) (load models/naobody3.obj) (sSc 0.1 0.1 0.1)"
    "    (resetMaterials matNum7 matRight matType3 naowhite))))"
    " (nd TRF (SLT 1 0 0 0 0 1 0 0 0 0 1 0 -13 1 0.54 1)"
    "  (nd TRF (SLT 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1) (nd StaticMesh (load models/naohead.obj))))))";

/// The ball rolled to (4, 5); the robot lies on its back (chest up) at (-3, 1).
std::string const s_changes = "((time 1.54))(RDS 0 1)("
                              "(nd (nd (SLT 1 0 0 0 0 1 0 0 0 0 1 0 4 5 0.042 1)))"
                              "(nd (nd (SLT 0 1 0 0 0 0 1 0 1 0 0 0 -13 1 0.1 1)) (nd)))";

TEST(SceneGraph, ReadsTheGameStateTheBallAndTheRobotsOfAWholeGraphAndItsChanges) {
  SceneGraph graph;
  Scene scene;
  ASSERT_TRUE(graph.read(s_whole, scene));
  EXPECT_DOUBLE_EQ(1.5, scene.gameTime);
  EXPECT_STREQ("PlayOn", playModeName(scene.playMode));
  EXPECT_EQ(2, scene.half);
  EXPECT_EQ(2, scene.scoreLeft);
  EXPECT_EQ(1, scene.scoreRight);
  EXPECT_EQ(Side::Left, scene.sideOf("A"));
  EXPECT_EQ(Side::Right, scene.sideOf("B"));
  EXPECT_EQ(Side::Unknown, scene.sideOf("C"));
  EXPECT_NEAR(1, scene.ball.x, 1e-6);
  EXPECT_NEAR(2, scene.ball.y, 1e-6);
  ASSERT_EQ(1u, scene.robots.size());
  ASSERT_NE(nullptr, scene.find(Side::Right, 7));
  Robot robot = *scene.find(Side::Right, 7);
  EXPECT_EQ(3, robot.type);
  // The root's offset is part of where it is.
  EXPECT_NEAR(-3, robot.torso.x, 1e-5);
  EXPECT_NEAR(1, robot.torso.y, 1e-5);
  EXPECT_NEAR(0.38, robot.torso.z, 1e-5);
  EXPECT_NEAR(0.54, robot.head.z, 1e-5);
  EXPECT_NEAR(M_PI, std::fabs(robot.heading), 1e-5);
  EXPECT_TRUE(robot.standing());
  EXPECT_FALSE(robot.down());

  ASSERT_TRUE(graph.read(s_changes, scene));
  EXPECT_NEAR(1.54, scene.gameTime, 1e-6);
  EXPECT_EQ(2, scene.scoreLeft) << "a header keeps what it does not name";
  EXPECT_NEAR(4, scene.ball.x, 1e-6);
  EXPECT_NEAR(5, scene.ball.y, 1e-6);
  robot = scene.robots.at(0);
  EXPECT_NEAR(-3, robot.torso.x, 1e-5);
  EXPECT_NEAR(0.1, robot.torso.z, 1e-5);
  EXPECT_TRUE(robot.down());
  EXPECT_FALSE(robot.standing());
  EXPECT_FALSE(robot.onFront());
}

TEST(SceneGraph, ReadsTheServersWholeGraphAndChanges) {
  std::vector<std::string> lines = testsupport::readLines(testsupport::dataPath("monitor/three-robots.txt"));
  ASSERT_EQ(2u, lines.size());
  SceneGraph graph;
  Scene scene;
  for (std::string const& line : lines)
    ASSERT_TRUE(graph.read(line, scene));
  EXPECT_EQ("TeamA", scene.teamLeft);
  EXPECT_EQ("TeamB", scene.teamRight);
  EXPECT_STREQ("BeforeKickOff", playModeName(scene.playMode));
  EXPECT_NEAR(0.042, scene.ball.z, 0.002);
  ASSERT_EQ(3u, scene.robots.size());
  // Ordered by side and number, each with the type of its body model.
  std::vector<std::pair<int, int>> numbersAndTypes;
  for (Robot const& robot : scene.robots)
    numbersAndTypes.push_back({robot.unum, robot.type});
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 0}, {2, 4}, {1, 1}}), numbersAndTypes);
  EXPECT_EQ(Side::Left, scene.robots[0].side);
  EXPECT_EQ(Side::Right, scene.robots[2].side);
  // The right team's new robot stands where the server puts it, facing the left goal; the first
  // left robot fell on its front at its place.
  Robot const& right = scene.robots[2];
  EXPECT_NEAR(14.2, right.torso.x, 0.05);
  EXPECT_NEAR(9.2, right.torso.y, 0.05);
  EXPECT_NEAR(M_PI, std::fabs(right.heading), 0.05);
  EXPECT_TRUE(right.standing());
  Robot const& fallen = scene.robots[0];
  EXPECT_NEAR(-14.2, fallen.torso.x, 0.6);
  EXPECT_TRUE(fallen.down());
  EXPECT_TRUE(fallen.onFront());
}

TEST(SceneGraph, MessagesNoServerSendsChangeNothing) {
  std::string const deep(100000, '(');
  std::vector<std::string> const junk = {
      "",
      "(",
      ")",
      "((time 1)",
      "((time x))",
      "((time 1e999))",
      "((time nan))",
      "((play_mode 1e9))",
      "((time 1))(XYZ 0 1)()",
      "((time 1))(RSG 0 1)((nd TRF (SLT 1 2 3)))",
      "((time 1))(RSG 0 1)((nd TRF (SLT 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1)",
      "((time 1))(RSG 0 1)((xx))",
      "((time 1))(RSG 0 1)(()) trailing",
      "((time 1))(RDS 0 1)((nd (SLT 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 q)))",
      "((time 1))(RSG 0 1)(" + deep,
      "((time 1))(RSG 0 1)(" + std::string(1000, '(') + "nd",
      std::string("((time 1)\0(half 2))", 19),
  };
  SceneGraph graph;
  Scene scene;
  ASSERT_TRUE(graph.read(s_whole, scene));
  for (std::string const& message : junk) {
    Scene after = scene;
    EXPECT_FALSE(graph.read(message, after)) << message.substr(0, 80);
    EXPECT_EQ(scene.gameTime, after.gameTime);
    EXPECT_EQ(scene.half, after.half);
    ASSERT_EQ(1u, after.robots.size());
    EXPECT_EQ(scene.robots[0].torso.x, after.robots[0].torso.x);
  }
  // A deep nest of nodes is refused, not followed into the stack.
  std::string nest = "((time 1))(RSG 0 1)(";
  for (int i = 0; i < 100000; ++i)
    nest += "(nd ";
  EXPECT_FALSE(graph.read(nest, scene));

  // Changes to nodes the last whole graph does not have change only what fits.
  ASSERT_TRUE(graph.read("((time 2))(RDS 0 1)((nd (nd) (nd (SLT 1 0 0 0 0 1 0 0 0 0 1 0 9 9 9 1)) (nd (nd)))"
                         "(nd) (nd (nd (nd (nd)))))",
                         scene));
  EXPECT_NEAR(1, scene.ball.x, 1e-6);

  // Every cut of a recorded whole graph is refused or read; none is read past its end.
  std::string const recorded = testsupport::readLines(testsupport::dataPath("monitor/three-robots.txt"))[0];
  for (std::size_t cut = 0; cut < recorded.size(); cut += 37) {
    SceneGraph fresh;
    Scene empty;
    std::string const part = recorded.substr(0, cut);
    EXPECT_FALSE(fresh.read(part, empty)) << cut;
  }
}

TEST(FallCounter, CountsAFallOnceUntilTheRobotStandsAgain) {
  Robot standing;
  standing.head.z = 0.54;
  Robot tilted = standing;
  tilted.up = 0.7;
  Robot down = standing;
  down.up = 0.1;
  down.head.z = 0.1;
  FallCounter falls;
  for (Robot const& robot : {standing, down, tilted, down, tilted, standing, tilted, down, down})
    falls.see(robot);
  EXPECT_EQ(2, falls.falls());
  EXPECT_TRUE(falls.down());
}

TEST(Follower, KeepsTheLastPlaceReachedBeforeTheRefereeMovesTheRobot) {
  Robot start;
  start.head.z = 0.54;
  start.torso = {-12, 0, 0.38};
  Robot step = start;
  step.torso.x = -11.98;
  Robot lying = step;
  lying.torso = {-11.7, 0.1, 0.1};
  lying.up = 0.1;
  lying.head.z = 0.1;
  // Where the referee puts shirt number 1 of the left team after it lay too long.
  Robot moved = lying;
  moved.torso = {-3.6, -10.5, 0.1};
  Follower follower(start);
  EXPECT_FALSE(follower.see(step));
  EXPECT_FALSE(follower.see(lying));
  EXPECT_TRUE(follower.see(moved));
  EXPECT_TRUE(follower.see(lying)) << "nothing counts once it has been moved";
  EXPECT_TRUE(follower.relocated());
  EXPECT_EQ(1, follower.falls());
  EXPECT_DOUBLE_EQ(-11.7, follower.last().torso.x);
  EXPECT_DOUBLE_EQ(0.1, follower.last().torso.y);
}

} // namespace
