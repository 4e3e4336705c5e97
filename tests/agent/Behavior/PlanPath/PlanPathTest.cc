#include "Behavior/PlanPath/PlanPath.hh"

#include "BehaviorFactory/BehaviorFactory.hh"
#include "Localizer/Localizer.hh"
#include "PathPlanner/PathPlanner.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// The agent at (-3, 0) facing their goal (field +x is local +y); a PlanPath built through the
/// factory with a recorder in its slot.
class PlanPathTest : public ::testing::Test {
protected:
  PlanPathTest() {
    scene.me(-3, 0).time(1);
    nalt::SBehaviorFactory::initialize();
    nalt::SBehaviorFactory::getInstance().registerCreator("PlanPath", &nalt::createBehavior<vorn::PlanPath>);
    plan = nalt::SBehaviorFactory::getInstance().createBehavior("PlanPath", "plan", "tree");
    recorder = testsupport::recordSlot(*plan, 0, 0);
  }
  ~PlanPathTest() override { nalt::SBehaviorFactory::destroy(); }

  /// The goal the slot gets for a parent's walk toward the local point dir.
  nalt::rf<nalt::StateNode> walkToward(V const& dir) {
    plan->setGoal(testsupport::walkDirectionGoal(dir, 0.8, V(0.3, 1, 0)));
    ::testing::internal::CaptureStdout();
    bool achieved = plan->achieveGoal();
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(achieved);
    EXPECT_FALSE(recorder->d_goals.empty());
    return recorder->d_goals.empty() ? nalt::rf<nalt::StateNode>(new nalt::StateNode())
                                     : recorder->d_goals.back();
  }

  static nalt::Localizer& localizer() { return nalt::Singleton<nalt::Localizer>::getInstance(); }

  PlayerScene scene;
  nalt::rf<nalt::Behavior> plan;
  nalt::rf<testsupport::GoalRecorder> recorder;
};

void expectNear(V const& expected, V const& actual) {
  EXPECT_LT((expected - actual).norm(), 1e-9)
      << "expected " << expected.transpose() << ", got " << actual.transpose();
}

} // namespace

TEST_F(PlanPathTest, AClearWayWalksStraightToTheTarget) {
  nalt::rf<nalt::StateNode> goal = walkToward(V(0, 6, 0.4));
  EXPECT_EQ((std::vector<std::string>{"DirX", "DirY", "DirZ", "Speed", "FaceDirX", "FaceDirY", "FaceDirZ"}),
            testsupport::variableNames(*goal));
  // Through the field frame and back, flat.
  expectNear(V(0, 6, 0), goal->getVector("Dir"));
  EXPECT_EQ(0.8, goal->findVar("Speed")->getLow());
  EXPECT_EQ(0.8, goal->findVar("Speed")->getHigh());
  EXPECT_EQ(V(0.3, 1, 0), goal->getVector("FaceDir"));
  // A target within reach is the last point, and the way.
  expectNear(V(0.05, 0.1, 0), walkToward(V(0.05, 0.1, 0))->getVector("Dir"));
}

TEST_F(PlanPathTest, AnOpponentOnTheWayTurnsTheWalkToACorner) {
  scene.opponent(7, 0, 0.1);
  nalt::rf<nalt::StateNode> goal = walkToward(V(0, 6, 0));
  // The planner's own answer: the agent, then the corner to pass.
  vorn::PathPlanner planner;
  ::testing::internal::CaptureStdout();
  std::vector<V> path = planner.plan(V(3, 0, 0));
  ::testing::internal::GetCapturedStdout();
  ASSERT_GE(path.size(), 3u);
  expectNear(localizer().globalToLocal(path[1], true), goal->getVector("Dir"));
  // The corner below the opponent lies to the right of the agent's straight walk.
  EXPECT_GT(goal->getVector("Dir").x(), 0.5);
}

TEST_F(PlanPathTest, NoWayLeavesTheDirectionAsGiven) {
  // The agent stands inside the triangle of an opponent just ahead.
  scene.opponent(2, -2.8, 0);
  EXPECT_EQ(V(0, 6, 0.4), walkToward(V(0, 6, 0.4))->getVector("Dir"));
}

TEST_F(PlanPathTest, AGoalWithoutAWalkVariableIsAnError) {
  nalt::rf<nalt::StateNode> goal = new nalt::StateNode();
  nalt::rf<nalt::AndNode> conjunct = goal->addDisjunct()->addConjunct();
  conjunct->addVar("Dir", V(0, 1, 0));
  conjunct->addVar("Speed", 1, 1);
  plan->setGoal(goal);
  try {
    plan->generateGoal(0, 0);
    FAIL() << "no error";
  } catch (std::runtime_error const& e) {
    EXPECT_EQ("Vector var node 'FaceDir' not found in Goal", std::string(e.what()));
  }
  goal = new nalt::StateNode();
  goal->addDisjunct()->addConjunct()->addVar("Dir", V(0, 1, 0));
  plan->setGoal(goal);
  EXPECT_THROW(plan->generateGoal(0, 0), std::runtime_error);
}
