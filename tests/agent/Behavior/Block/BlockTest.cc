#include "Behavior/Block/Block.hh"

#include "Localizer/Localizer.hh"
#include "Shape/Round.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"
#include "support/Skills.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// The agent at the centre facing their goal; opponent 5 holds the ball 3.7 m ahead and 1 m to the
/// left, facing our goal: the line it faces along passes 1 m to the agent's left.
class BlockTest : public ::testing::Test {
protected:
  BlockTest() {
    scene.me(0, 0);
    scene.ball(3.7, 1);
    scene.opponent(5, 4, 1).facing(M_PI);
    scene.possessor(scene.opponent(5));
  }

  nalt::rf<vorn::Block> block(std::string const& params = "") {
    testsupport::useSkillConf("Block", params);
    return new vorn::Block("skill", "tree");
  }

  V local(double x, double y) const { return scene.localizer().globalToLocal(V(x, y, 0), true); }

  PlayerScene scene;
};

} // namespace

TEST_F(BlockTest, StandsOnTheLineTheHolderFacesAlong) {
  scene.debugger().start();
  nalt::rf<vorn::Block> skill = block();
  EXPECT_EQ(6.0, skill->getMaxBallDist());
  ASSERT_TRUE(testsupport::capableNow(*skill));
  EXPECT_LT((skill->getBlockPoint() - V(-1, 0, 0)).norm(), 1e-9);
  nalt::rf<nalt::StateNode> goal = skill->generateGoal(0, 0);
  EXPECT_EQ(testsupport::goalNames({"Type", "TargetPos*", "FaceDir*"}), testsupport::variableNames(*goal));
  EXPECT_EQ("Walk", testsupport::textOf(*goal, "Type"));
  EXPECT_LT((goal->getVector("TargetPos") - V(-1, 0, 0)).norm(), 1e-9);
  // 1 m away it faces the block point itself.
  EXPECT_LT((goal->getVector("FaceDir") - V(-1, 0, 0)).norm(), 1e-9);
  auto circles = scene.debugger().shapesOf<nalt::Circle>();
  ASSERT_EQ(1u, circles.size());
  EXPECT_EQ("Block", circles[0]->getName());
  EXPECT_LT((circles[0]->getCentre() - V(0, 1, 0)).norm(), 1e-9);

  // Halfway there it faces halfway between the block point and the ball.
  scene.me(0, 0.5);
  ASSERT_TRUE(testsupport::capableNow(*skill));
  goal = skill->generateGoal(0, 0);
  V ball = local(3.7, 1);
  EXPECT_LT((goal->getVector("FaceDir") - (ball + (local(0, 1) - ball) * 0.5)).norm(), 1e-9);
  // On the block point it faces the ball.
  scene.me(0, 1);
  ASSERT_TRUE(testsupport::capableNow(*skill));
  goal = skill->generateGoal(0, 0);
  EXPECT_LT(goal->getVector("TargetPos").norm(), 1e-9);
  EXPECT_LT((goal->getVector("FaceDir") - local(3.7, 1)).norm(), 1e-9);
}

TEST_F(BlockTest, OnlyAnOpponentHoldingTheBallInFrontOfItCanBeBlocked) {
  nalt::rf<vorn::Block> skill = block();
  struct Case {
    char const* what;
    std::function<void()> arrange;
  } const cases[] = {
      {"nobody holds the ball", [&] { scene.possessor(nalt::rf<nalt::PlayerInfo>()); }},
      {"a team-mate holds it", [&] { scene.possessor(scene.mate(3, 4, 1)); }},
      {"the agent holds it", [&] { scene.possessor(scene.localizer().getMe()); }},
      {"the holder is nearer the agent than the ball", [&] { scene.ball(4.3, 1); }},
      {"the holder's facing is not known", [&] { scene.opponent(5).facing(NAN); }},
      // The line passes the agent 1 m away, 6 m from the ball.
      {"block point 6 m from the ball",
       [&] {
         scene.ball(6, 1);
         scene.opponent(5, 6.3, 1);
       }},
      // Facing away from the agent: the nearest point of the line is the ball itself.
      {"block point farther than the ball", [&] { scene.opponent(5).facing(0); }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    scene.ball(3.7, 1);
    scene.opponent(5, 4, 1).facing(M_PI);
    scene.possessor(scene.opponent(5));
    ASSERT_TRUE(testsupport::capableNow(*skill));
    c.arrange();
    EXPECT_FALSE(testsupport::capableNow(*skill));
  }
  // The reach from the ball is configured.
  scene.ball(6, 1);
  scene.opponent(5, 6.3, 1).facing(M_PI);
  EXPECT_TRUE(testsupport::capableNow(*block("<maxballdist>6.5</maxballdist>")));
}

TEST_F(BlockTest, ABlockPointOffTheFieldIsBroughtAMetreInside) {
  // By the side line: the line passes through the agent, 0.2 m inside the field.
  scene.me(0, 9.8);
  scene.ball(3, 9.8);
  scene.opponent(5, 3.3, 9.8).facing(M_PI);
  scene.possessor(scene.opponent(5));
  nalt::rf<vorn::Block> skill = block();
  ASSERT_TRUE(testsupport::capableNow(*skill));
  EXPECT_LT((skill->getBlockPoint() - local(0, 9)).norm(), 1e-9);
  EXPECT_EQ(0, skill->getBlockPoint().z());
}
