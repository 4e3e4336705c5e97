#include "PathPlanner/PathPlanner.hh"

#include "Shape/Lines.hh"
#include "Shape/Polygon.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// The agent at (-3, 0) facing their goal, planning to (3, 0).
class PathPlannerTest : public ::testing::Test {
protected:
  PathPlannerTest() { scene.me(-3, 0).time(1); }

  std::vector<V> plan(V const& target, std::string* console = nullptr) {
    ::testing::internal::CaptureStdout();
    std::vector<V> path = planner.plan(target);
    std::string out = ::testing::internal::GetCapturedStdout();
    if (console)
      *console = out;
    return path;
  }

  PlayerScene scene;
  vorn::PathPlanner planner;
  V const target{3, 0, 0};
};

} // namespace

TEST_F(PathPlannerTest, WithoutObstaclesTheTargetItself) {
  // No one alive: the target as given, its height included.
  EXPECT_EQ(std::vector<V>{V(3, 0, 0.7)}, plan(V(3, 0, 0.7)));
  scene.opponent(4, 0, 0.5).dead();
  EXPECT_EQ(std::vector<V>{target}, plan(target));
  // Standing on the target: nothing is in the way, nothing is divided by its zero length.
  scene.opponent(5, -2.5, 0.2);
  std::string console;
  EXPECT_EQ(std::vector<V>{V(-3, 0, 0)}, plan(V(-3, 0, 0), &console));
  EXPECT_EQ("", console);
  EXPECT_TRUE(plan(V(NAN, 0, 0)).empty());
}

TEST_F(PathPlannerTest, OpponentsBesideTheWayAreNoObstacles) {
  scene.opponent(1, -4, 0.5); // behind the agent
  scene.opponent(2, 4, 0.3);  // beyond the target
  scene.opponent(3, 3, 0);    // on the target
  scene.opponent(4, 0, 1.5 + 1e-9);
  scene.opponent(5, 0, -3);
  std::string console;
  EXPECT_EQ(std::vector<V>{target}, plan(target, &console));
  EXPECT_EQ("Not in range\nNot in range\nNot in range\nToo far from line\nToo far from line\n", console);
}

TEST_F(PathPlannerTest, AnOpponentExactlyAtTheReachIsAnObstacle) {
  scene.opponent(4, 0, 1.5);
  scene.debugger().start();
  std::string console;
  std::vector<V> path = plan(target, &console);
  EXPECT_EQ("", console);
  // A triangle exists, but the straight way passes it: the plan starts at the agent.
  EXPECT_EQ((std::vector<V>{V(-3, 0, 0), target}), path);
  ASSERT_EQ(1u, scene.debugger().shapesOf<nalt::Polygon>().size());
}

TEST_F(PathPlannerTest, AnOpponentOnTheWayIsWalkedRound) {
  scene.opponent(7, 0, 0.1);
  scene.debugger().start();
  std::vector<V> path = plan(target);
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(V(-3, 0, 0), path.front());
  EXPECT_EQ(target, path.back());

  // The triangle: apex 0.75 m behind the opponent seen from the target, base 1.5 m wide through it,
  // clockwise.
  auto triangles = scene.debugger().shapesOf<nalt::Polygon>();
  ASSERT_EQ(1u, triangles.size());
  EXPECT_EQ("Plan", triangles[0]->getName());
  EXPECT_EQ(Eigen::Vector4d(0, 0, 0, 1), triangles[0]->getColour());
  std::vector<V> corners(triangles[0]->getVertices().begin(), triangles[0]->getVertices().end());
  ASSERT_EQ(3u, corners.size());
  V o(0, 0.1, 0);
  V u = 0.75 * (o - target).normalized();
  V n(u.y(), -u.x(), 0);
  EXPECT_LT((corners[0] - (o + u)).norm(), 1e-12);
  EXPECT_LT((corners[1] - (o + n)).norm(), 1e-12);
  EXPECT_LT((corners[2] - (o - n)).norm(), 1e-12);
  double turn = (corners[1] - corners[0]).x() * (corners[2] - corners[0]).y() -
                (corners[1] - corners[0]).y() * (corners[2] - corners[0]).x();
  EXPECT_LT(turn, 0) << "clockwise";
  // The way passes the base corner on the near side of the opponent.
  EXPECT_LT((path[1] - corners[2]).norm(), 1e-12);

  // One segment per point, from the agent on.
  auto segments = scene.debugger().shapesOf<nalt::LineSegment>();
  ASSERT_EQ(path.size(), segments.size());
  EXPECT_EQ(V(-3, 0, 0), segments[0]->getStart());
  for (std::size_t i = 0; i < path.size(); ++i) {
    EXPECT_EQ(path[i], segments[i]->getEnd());
    EXPECT_EQ("Plan", segments[i]->getName());
    EXPECT_EQ(2.0f, segments[i]->getThickness());
  }
}

TEST_F(PathPlannerTest, NothingIsDrawnWhileTheDebuggerIsOff) {
  scene.opponent(7, 0, 0.1);
  EXPECT_GE(plan(target).size(), 3u);
  EXPECT_TRUE(scene.debugger().drawings().empty());
}

TEST_F(PathPlannerTest, AnAgentInsideATriangleHasNoWay) {
  // The apex lies behind the agent: it stands inside the opponent's triangle.
  scene.opponent(2, -2.8, 0);
  EXPECT_TRUE(plan(target).empty());
}

TEST_F(PathPlannerTest, AtMostOneLinePerOpponentInACycle) {
  for (unsigned unum = 1; unum <= 11; ++unum)
    scene.opponent(unum, -2 + 0.4 * unum, 5);
  std::string console;
  plan(target, &console);
  std::string eleven;
  for (int i = 0; i < 11; ++i)
    eleven += "Too far from line\n";
  EXPECT_EQ(eleven, console);
  // The tree may plan again in the same cycle; the console hears nothing more until the next.
  plan(target, &console);
  EXPECT_EQ("", console);
  scene.time(1.02);
  plan(target, &console);
  EXPECT_EQ(eleven, console);
}
