#include "Behavior/AvoidWalk/AvoidWalk.hh"

#include "BehaviorFactory/BehaviorFactory.hh"
#include "Localizer/Localizer.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// The agent at the centre facing their goal (local x is field -y, local y field +x); an AvoidWalk
/// from the factory with a recorder in its slot. Team-mate 3 stands nearer the ball than the agent.
class AvoidWalkTest : public ::testing::Test {
protected:
  AvoidWalkTest() {
    nalt::SBehaviorFactory::initialize();
    nalt::SBehaviorFactory::getInstance().registerCreator("AvoidWalk",
                                                          &nalt::createBehavior<vorn::AvoidWalk>);
    avoid = nalt::SBehaviorFactory::getInstance().createBehavior("AvoidWalk", "avoid", "tree");
    recorder = testsupport::recordSlot(*avoid, 0, 0);
    scene.ball(6, 0);
    scene.mate(3, 5.5, 0);
  }
  ~AvoidWalkTest() override { nalt::SBehaviorFactory::destroy(); }

  nalt::rf<nalt::StateNode> walk(V const& dir) {
    avoid->setGoal(testsupport::walkDirectionGoal(dir, 0.6, V(1, 1, 0)));
    EXPECT_TRUE(avoid->achieveGoal());
    return recorder->d_goals.back();
  }

  /// A live opponent at exactly the local point p, set without the scene's frame arithmetic (and
  /// without redoing the other records' local estimates).
  void opponentAtLocal(unsigned unum, V const& p) {
    nalt::rf<nalt::DynamicObjectInfo> record = scene.opponent(unum).alive().record();
    Eigen::VectorXd mu = Eigen::VectorXd::Zero(6);
    mu.head<3>() = p;
    record->localDistribution->init(mu, 0.01 * Eigen::MatrixXd::Identity(6, 6));
  }

  static double weight(double d) { return std::atan(10 * (d - 1)) / M_PI - 0.5; }

  PlayerScene scene;
  nalt::rf<nalt::Behavior> avoid;
  nalt::rf<testsupport::GoalRecorder> recorder;
};

void expectNear(V const& expected, V const& actual) {
  EXPECT_LT((expected - actual).norm(), 1e-12)
      << "expected " << expected.transpose() << ", got " << actual.transpose();
}

} // namespace

TEST_F(AvoidWalkTest, WithoutATeamMateNearerTheBallTheDirectionIsOnlyNormalised) {
  scene.mate(3).dead();
  opponentAtLocal(1, V(0, 1, 0));
  nalt::rf<nalt::StateNode> goal = walk(V(0, 3, 0.5));
  EXPECT_EQ((std::vector<std::string>{"DirX", "DirY", "DirZ", "Speed", "FaceDirX", "FaceDirY", "FaceDirZ"}),
            testsupport::variableNames(*goal));
  EXPECT_EQ(V(0, 1, 0), goal->getVector("Dir"));
  EXPECT_EQ(0.6, goal->getMean("Speed"));
  EXPECT_EQ(V(1, 1, 0), goal->getVector("FaceDir"));
  // No direction stays none; one that is not a number becomes none rather than reaching the gait.
  EXPECT_EQ(V(0, 0, 0), walk(V(0, 0, 2))->getVector("Dir"));
  EXPECT_EQ(V(0, 0, 0), walk(V(NAN, 1, 0))->getVector("Dir"));
}

TEST_F(AvoidWalkTest, PlayersOnTheWalkingSideWithinTwoMetresPush) {
  // Ahead at exactly 2 m: the faintest push. A hair farther: none.
  opponentAtLocal(1, V(0, 2, 0));
  expectNear(V(0, 1 + weight(2), 0), walk(V(0, 1, 0))->getVector("Dir"));
  opponentAtLocal(1, V(0, 2 + 1e-9, 0));
  EXPECT_EQ(V(0, 1, 0), walk(V(0, 1, 0))->getVector("Dir"));
  // Behind the agent: the side test leaves it out however close it is.
  opponentAtLocal(1, V(0, -0.5, 0));
  EXPECT_EQ(V(0, 1, 0), walk(V(0, 1, 0))->getVector("Dir"));
  // Two players ahead and to the side: both push, away from each.
  opponentAtLocal(1, V(0.6, 0.8, 0));
  opponentAtLocal(2, V(-1.5, 0.5, 0));
  V const p1(0.6, 0.8, 0), p2(-1.5, 0.5, 0);
  V expected = V(0, 1, 0) + p1 / p1.norm() * weight(p1.norm()) + p2 / p2.norm() * weight(p2.norm());
  expectNear(expected, walk(V(0, 1, 0))->getVector("Dir"));
}

TEST_F(AvoidWalkTest, WithoutADirectionThePushAloneLeads) {
  opponentAtLocal(1, V(0.6, 0.8, 0));
  expectNear(V(0.6, 0.8, 0) * weight(1), walk(V(0, 0, 1))->getVector("Dir"));
}

TEST_F(AvoidWalkTest, ARecordAtTheAgentsOwnPlacePushesNothing) {
  // A live record exactly where the agent stands gives no direction to give way in.
  opponentAtLocal(1, V(0, 0, 0));
  V dir = walk(V(0, 1, 0))->getVector("Dir");
  EXPECT_TRUE(dir.allFinite());
  EXPECT_EQ(V(0, 1, 0), dir);
}

TEST_F(AvoidWalkTest, AGoalWithoutAWalkVariableIsAnError) {
  nalt::rf<nalt::StateNode> goal = new nalt::StateNode();
  goal->addDisjunct()->addConjunct()->addVar("Speed", 1, 1);
  avoid->setGoal(goal);
  EXPECT_THROW(avoid->generateGoal(0, 0), std::runtime_error);
}
