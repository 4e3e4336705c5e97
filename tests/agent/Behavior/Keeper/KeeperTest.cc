#include "Behavior/Keeper/Keeper.hh"

#include "Localizer/Localizer.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"
#include "support/Skills.hh"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// Our keeper (shirt 1) in front of our goal (midpoint (-15, 0)).
class KeeperTest : public ::testing::Test {
protected:
  KeeperTest() : scene(1) { scene.me(-13, 0); }

  nalt::rf<vorn::Keeper> keeper(std::string const& params = "") {
    testsupport::useSkillConf("Keeper", params);
    return new vorn::Keeper("skill", "tree");
  }

  /// The field point the goal's "TargetPos" names.
  V target(nalt::rf<nalt::StateNode> const& goal) const {
    return scene.localizer().localToGlobal(goal->getVector("TargetPos"), true);
  }

  PlayerScene scene;
};

} // namespace

TEST_F(KeeperTest, GuardsTheCircleTowardTheBallsRestPointFacingTheBall) {
  scene.ball(-9, 2).velocity(-1.5, 1.5);
  nalt::rf<vorn::Keeper> skill = keeper();
  EXPECT_EQ(1.5, skill->getGuardDist());
  EXPECT_TRUE(testsupport::capableNow(*skill));
  nalt::rf<nalt::StateNode> goal = skill->generateGoal(0, 0);
  EXPECT_EQ(testsupport::goalNames({"Type", "TargetPos*", "FaceDir*"}), testsupport::variableNames(*goal));
  EXPECT_EQ("Walk", testsupport::textOf(*goal, "Type"));
  // Rests at (-10, 3) (as far as the predictor's single precision goes): 1.5 m from the goal
  // midpoint toward it.
  EXPECT_LT((target(goal) - (V(-15, 0, 0) + 1.5 * V(5, 3, 0).normalized())).norm(), 1e-6);
  EXPECT_EQ(0, goal->getVector("TargetPos").z());
  EXPECT_LT((goal->getVector("FaceDir") - scene.ball().record()->getPositionLocal(true)).norm(), 1e-12);
  EXPECT_LT((target(keeper("<guarddist>2</guarddist>")->generateGoal(0, 0)) -
             (V(-15, 0, 0) + 2 * V(5, 3, 0).normalized()))
                .norm(),
            1e-6);
}

TEST_F(KeeperTest, StandsAcrossTheLineAnOpponentHoldingTheBallFacesAlong) {
  scene.ball(-12, 0.5);
  scene.opponent(9, -11.7, 0.5).facing(M_PI);
  scene.possessor(scene.opponent(9));
  nalt::rf<vorn::Keeper> skill = keeper();
  // The line y = 0.5 crosses the circle at x = -15 +- sqrt(2); the crossing nearer the ball.
  EXPECT_LT((target(skill->generateGoal(0, 0)) - V(-15 + std::sqrt(2.0), 0.5, 0)).norm(), 1e-9);
  // A line that misses the circle, a facing not known yet, or a team-mate holding the ball: the
  // circle toward the rest point.
  V const towardRest = V(-15, 0, 0) + 1.5 * V(3, 0.5, 0).normalized();
  scene.opponent(9).facing(M_PI / 2);
  EXPECT_LT((target(skill->generateGoal(0, 0)) - towardRest).norm(), 1e-9);
  scene.opponent(9).facing(NAN);
  EXPECT_LT((target(skill->generateGoal(0, 0)) - towardRest).norm(), 1e-9);
  scene.mate(4, -11.7, 0.5).facing(M_PI);
  scene.possessor(scene.mate(4));
  EXPECT_LT((target(skill->generateGoal(0, 0)) - towardRest).norm(), 1e-9);
}

TEST_F(KeeperTest, TheGuardPlaceStaysOnTheField) {
  struct Case {
    char const* what;
    V ball, place;
  } const cases[] = {
      // 1.5 m behind the goal line would be off the field: 0.3 m inside it instead.
      {"ball behind our goal", {-16, 0, 0}, {-14.7, 0, 0}},
      // No direction from the midpoint to the rest point: straight out into the field.
      {"ball on the goal midpoint", {-15, 0, 0}, {-13.5, 0, 0}},
  };
  nalt::rf<vorn::Keeper> skill = keeper();
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    scene.ball(c.ball.x(), c.ball.y());
    nalt::rf<nalt::StateNode> goal = skill->generateGoal(0, 0);
    EXPECT_LT((target(goal) - c.place).norm(), 1e-9);
    EXPECT_TRUE(goal->getVector("FaceDir").allFinite());
  }
}
