#include "Behavior/PanicKick/PanicKick.hh"

#include "BehaviorFactory/BehaviorFactory.hh"
#include "Shape/Shapes.hh"
#include "support/ConfText.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <string>

using nalt::Types;
using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// The agent at (-5, 0) facing their goal, the ball 0.3 m ahead, an opponent 0.2 m beyond it.
class PanicKickTest : public ::testing::Test {
protected:
  PanicKickTest() {
    scene.me(-5, 0);
    scene.ball(-4.7, 0);
    scene.opponent(9, -4.5, 0.05);
    scene.playMode(Types::PLAY_ON);
    nalt::SBehaviorFactory::initialize();
    nalt::SBehaviorFactory::getInstance().registerCreator("PanicKick",
                                                          &nalt::createBehavior<vorn::PanicKick>);
    panic = make("");
  }
  ~PanicKickTest() override { nalt::SBehaviorFactory::destroy(); }

  nalt::rf<vorn::PanicKick> make(std::string const& params) {
    testsupport::useConf("<conf><behavior-tree id='tree'><behaviors><behavior id='panic' type='PanicKick'>" +
                         params + "</behavior></behaviors></behavior-tree></conf>");
    return nalt::rf_dynamic_cast<vorn::PanicKick>(
        nalt::SBehaviorFactory::getInstance().createBehavior("PanicKick", "panic", "tree"));
  }

  bool capable() { return panic->setGoal(new nalt::StateNode()).isCapable(); }

  /// A record's local estimate set to exactly p (its field estimate stays).
  static void atLocal(nalt::rf<nalt::DynamicObjectInfo> const& record, V const& p) {
    Eigen::VectorXd mu = Eigen::VectorXd::Zero(6);
    mu.head<3>() = p;
    record->localDistribution->init(mu, 0.01 * Eigen::MatrixXd::Identity(6, 6));
  }

  PlayerScene scene;
  nalt::rf<vorn::PanicKick> panic;
};

} // namespace

TEST_F(PanicKickTest, AnOpponentAtTheBallNearTheAgent) {
  EXPECT_EQ(0.35, panic->getMaxDistance());
  EXPECT_EQ(0.5, make("<param><distance max='0.5'/></param>")->getMaxDistance());
  EXPECT_TRUE(capable());
  EXPECT_TRUE(panic->getOpponentPosition().isApprox(V(-4.5, 0.05, 0)));
  // Only the five set plays are left out.
  for (Types::PlayMode mode : {Types::KICKOFF_THEM, Types::KICKOFF_US, Types::FREEKICK_THEM,
                               Types::GOAL_KICK_THEM, Types::CORNER_KICK_THEM}) {
    scene.playMode(mode);
    EXPECT_FALSE(capable()) << Types::nameOf(mode);
  }
  for (Types::PlayMode mode : {Types::PLAY_ON, Types::GOAL_KICK_US, Types::KICKIN_THEM, Types::FREEKICK_US}) {
    scene.playMode(mode);
    EXPECT_TRUE(capable()) << Types::nameOf(mode);
  }
  scene.opponent(9).dead();
  EXPECT_FALSE(capable());
}

TEST_F(PanicKickTest, DistancesUpToTheMaximumCount) {
  nalt::rf<nalt::DynamicObjectInfo> ball = scene.ball().record(), opponent = scene.opponent(9).record();
  struct Case {
    V ball, opponent;
    bool capable;
  } const cases[] = {
      {V(0, 0.35, 0), V(0, 0.7, 0), true},        // both exactly at the maximum
      {V(0, 0.3500001, 0), V(0, 0.5, 0), false},  // the ball beyond it
      {V(0, 0.35, 0), V(0, 0.7000001, 0), false}, // the opponent beyond it
  };
  for (Case const& c : cases) {
    atLocal(ball, c.ball);
    atLocal(opponent, c.opponent);
    EXPECT_EQ(c.capable, capable()) << c.ball.transpose() << " / " << c.opponent.transpose();
  }
}

TEST_F(PanicKickTest, NeverNearTheirGoalNorWithTheBallOnOurGoalsSide) {
  // The goal's midpoint is (15, 0): 3.5 m away the agent may panic, 2.5 m away not.
  for (auto [x, capableThere] : {std::pair{11.5, true}, {12.5, false}}) {
    scene.me(x, 0);
    scene.ball(x + 0.3, 0);
    scene.opponent(9, x + 0.5, 0.05);
    EXPECT_EQ(capableThere, capable()) << x;
  }
  // The side test as the framework builds it: not capable while our goal is not behind the line
  // through the agent square to the ball. Ball behind the agent: our goal is on its side. Ball
  // straight to the left: our goal lies on that line, which counts as the same side.
  scene.me(-5, 0);
  for (V ball : {V(-5.3, 0, 0), V(-5, 0.3, 0)}) {
    scene.ball(ball.x(), ball.y());
    scene.opponent(9, ball.x(), ball.y() + 0.1);
    EXPECT_FALSE(capable()) << ball.transpose();
  }
  scene.ball(-4.9, 0.3);
  scene.opponent(9, -4.9, 0.4);
  EXPECT_TRUE(capable());
}

TEST_F(PanicKickTest, DrawsThePanicWhileTheDebuggerIsOn) {
  ASSERT_TRUE(capable());
  EXPECT_TRUE(scene.debugger().drawings().empty());
  scene.debugger().start();
  ASSERT_TRUE(capable());
  auto const& drawings = scene.debugger().drawings();
  ASSERT_EQ(4u, drawings.size());
  for (auto const& d : drawings) {
    EXPECT_EQ("Panic", d.shape->getName());
    EXPECT_EQ(Eigen::Vector4d(1, 0, 0, 0.4), d.shape->getColour());
  }
  EXPECT_TRUE(nalt::rf_dynamic_cast<nalt::FilledCircle>(drawings[0].shape));
  auto circle = nalt::rf_dynamic_cast<nalt::Circle>(drawings[1].shape);
  ASSERT_TRUE(circle);
  EXPECT_TRUE(circle->getCentre().isApprox(V(-4.5, 0.05, 0)));
  auto toAgent = nalt::rf_dynamic_cast<nalt::LineSegment>(drawings[3].shape);
  ASSERT_TRUE(toAgent);
  EXPECT_TRUE(toAgent->getStart().isApprox(V(-5, 0, 0)));
}
