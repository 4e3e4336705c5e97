#include "Behavior/Pass/Pass.hh"

#include "Behavior/Kick/Kick.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Predictor/Predictor.hh"
#include "Shape/Shapes.hh"
#include "support/ConfText.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

using nalt::Types;
using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// The agent at (-0.3, 0) facing their goal with the ball at its feet at the centre, in play.
class PassTest : public ::testing::Test {
protected:
  PassTest() {
    scene.me(-0.3, 0);
    scene.ball(0, 0);
    scene.playMode(Types::PLAY_ON);
    nalt::SBehaviorFactory::initialize();
    nalt::SBehaviorFactory::getInstance().registerCreator("Pass", &nalt::createBehavior<vorn::Pass>);
    nalt::SBehaviorFactory::getInstance().registerCreator("Kick", &nalt::createBehavior<vorn::Kick>);
  }
  ~PassTest() override { nalt::SBehaviorFactory::destroy(); }

  /// A Pass with the given parameters, a recorder in its walking slot and one straight kick in its
  /// kicking slot.
  nalt::rf<vorn::Pass> pass(std::string const& params = "") {
    testsupport::useConf(
        "<conf><behavior-tree id='tree'><behaviors><behavior id='pass' type='Pass'><param>" + params +
        "</param></behavior><behavior id='kick' type='Kick'/></behaviors></behavior-tree></conf>");
    nalt::BehaviorFactory& factory = nalt::SBehaviorFactory::getInstance();
    nalt::rf<vorn::Pass> p =
        nalt::rf_dynamic_cast<vorn::Pass>(factory.createBehavior("Pass", "pass", "tree"));
    walker = testsupport::recordSlot(*p, 0, 0);
    p->addToSlot(factory.createBehavior("Kick", "kick", "tree"), 1, 0);
    return p;
  }

  static bool capable(nalt::rf<vorn::Pass> const& p) { return p->setGoal(new nalt::StateNode()).isCapable(); }

  /// The field point the pass of direction i aims at.
  V target(vorn::Pass const& p, int i) const {
    return scene.ball().record()->getPositionGlobal(true) +
           nalt::Math::polarToCartesian(V(4, p.getAngles().at(i), 0));
  }

  PlayerScene scene;
  nalt::rf<testsupport::GoalRecorder> walker;
};

} // namespace

TEST_F(PassTest, TheFanAndTheChecksOfTheParameters) {
  nalt::rf<vorn::Pass> p = pass();
  ASSERT_EQ(40u, p->getAngles().size());
  double const scan = 220 / 180.0 * M_PI;
  EXPECT_DOUBLE_EQ(-scan / 2 - M_PI / 2, p->getAngles().front());
  EXPECT_DOUBLE_EQ(-scan / 2 - M_PI / 2 + 39 * scan / 40, p->getAngles().back());
  EXPECT_EQ(-1, p->getMaxScoreIndex());
  EXPECT_EQ(1u, pass("<scanstepcount>1</scanstepcount>")->getAngles().size());
  EXPECT_EQ(360u, pass("<scanstepcount>360</scanstepcount>")->getAngles().size());

  struct Case {
    char const* params;
    char const* error;
  } const cases[] = {
      {"<scanstepcount>0</scanstepcount>", "Pass: scanstepcount must be between 1 and 360, not 0."},
      {"<scanstepcount>-3</scanstepcount>", "Pass: scanstepcount must be between 1 and 360, not -3."},
      {"<scanstepcount>100000000</scanstepcount>",
       "Pass: scanstepcount must be between 1 and 360, not 100000000."},
      {"<kickdistance>0</kickdistance>", "Pass: kickdistance must be above 0."},
      {"<brakedist>0</brakedist>", "Pass: brakedist must be above 0."},
      {"<minspeed>2</minspeed>", "Pass: minspeed must be between 0 and 1."},
      {"<fullyturnbydist>1</fullyturnbydist>", "Pass: startturnatdist must be greater than fullyturnbydist."},
  };
  for (Case const& c : cases) {
    try {
      pass(c.params);
      ADD_FAILURE() << c.params << " accepted";
    } catch (std::runtime_error const& e) {
      EXPECT_STREQ(c.error, e.what());
    }
  }
}

TEST_F(PassTest, TheBestDirectionAndItsReceiver) {
  nalt::rf<nalt::PlayerInfo> mate = scene.mate(3, -1, 4.2);
  nalt::rf<vorn::Pass> p = pass();
  ASSERT_TRUE(capable(p));
  // Direction 36 (88 degrees left of +x) has its lead point (1 m behind the target) nearest the
  // team-mate, who stands well off every path near it.
  EXPECT_EQ(36, p->getMaxScoreIndex());
  EXPECT_EQ(mate, p->getReceivers()[36]);
  EXPECT_EQ(p->getScores()[36], p->getBestScore());
  V lead = target(*p, 36) - V(1, 0, 0);
  EXPECT_NEAR((2 - (lead - V(-1, 4.2, 0)).norm()) * 0.5, p->getBestScore(), 1e-12);

  // With nobody to receive, every direction scores 0: not capable and no best direction.
  scene.mate(3).dead();
  EXPECT_FALSE(capable(p));
  EXPECT_EQ(-1, p->getMaxScoreIndex());
}

TEST_F(PassTest, OfTwoEqualDirectionsTheFirstWins) {
  // Four directions: -x, -y, +x, +y. Two team-mates half a metre beyond the lead points of -y and +y.
  nalt::rf<vorn::Pass> p = pass("<scanangledeg>360</scanangledeg><scanstepcount>4</scanstepcount>");
  scene.mate(3, -1, 4.5);
  nalt::rf<nalt::PlayerInfo> right = scene.mate(4, -1, -4.5);
  ASSERT_TRUE(capable(p));
  EXPECT_EQ(0.75, p->getScores()[1]);
  EXPECT_EQ(0.75, p->getScores()[3]);
  EXPECT_EQ(1, p->getMaxScoreIndex());
  EXPECT_EQ(right, p->getReceivers()[1]);
}

TEST_F(PassTest, WhenItRefuses) {
  scene.mate(3, 2, 3);
  nalt::rf<vorn::Pass> p = pass();
  for (Types::PlayMode mode : {Types::KICKOFF_US, Types::KICKOFF_THEM, Types::FREEKICK_THEM,
                               Types::GOAL_KICK_THEM, Types::CORNER_KICK_THEM, Types::KICKIN_THEM}) {
    scene.playMode(mode);
    EXPECT_FALSE(capable(p)) << Types::nameOf(mode);
  }
  for (Types::PlayMode mode : {Types::PLAY_ON, Types::GOAL_KICK_US, Types::FREEKICK_US}) {
    scene.playMode(mode);
    EXPECT_TRUE(capable(p)) << Types::nameOf(mode);
  }

  scene.ball().dead();
  EXPECT_FALSE(capable(p));
  scene.ball().alive();
  // A team-mate nearer the ball.
  scene.mate(5, 0.2, 0);
  EXPECT_FALSE(capable(p));
  // Lying nearer, but more than 0.7 m from the ball: one is ignored, two are too many.
  scene.me(-1.5, 0);
  scene.mate(5, 0.9, -0.3).lying();
  EXPECT_TRUE(capable(p));
  scene.mate(6, 0.9, 0.3).lying();
  EXPECT_FALSE(capable(p));
}

TEST_F(PassTest, NearTheirGoalItLeavesTheBallToTheShot) {
  // The ball's rest point 1.5 m, 2.5 m and 3.5 m from the goal's midpoint: only the middle one is
  // refused. A receiver is near enough for every one.
  scene.mate(3, 12.5, 3);
  nalt::rf<vorn::Pass> p = pass();
  for (auto [x, refused] : {std::pair{13.5, false}, {12.5, true}, {11.5, false}}) {
    scene.me(x - 0.3, 0);
    scene.ball(x, 0);
    V goal = scene.localizer().getTheirGoalMidpointLocal();
    goal.z() = 0;
    ASSERT_EQ(15 - x, (vorn::Predictor::ballEndPosLocal(true) - goal).norm());
    EXPECT_EQ(!refused, capable(p)) << x;
  }
}

TEST_F(PassTest, AChosenPassIsKeptWhileTheBallStaysAndTheReceiverLives) {
  nalt::rf<nalt::PlayerInfo> mate = scene.mate(3, 2, 3);
  nalt::rf<vorn::Pass> p = pass();
  ASSERT_TRUE(capable(p));
  ASSERT_TRUE(p->isPassRemembered());
  int chosen = p->getMaxScoreIndex();
  std::vector<double> scores = p->getScores();

  // A better-placed team-mate appears: the remembered pass still scores, so nothing is rescanned.
  scene.mate(4, 3, -1);
  EXPECT_TRUE(capable(p));
  EXPECT_EQ(chosen, p->getMaxScoreIndex());
  EXPECT_EQ(scores, p->getScores());
  // The ball 0.4 m away: still kept. 0.6 m: a full scan finds the better pass.
  scene.ball(0.4, 0);
  EXPECT_TRUE(capable(p));
  EXPECT_EQ(scores, p->getScores());
  scene.ball(0.6, 0);
  scene.me(0.3, 0);
  EXPECT_TRUE(capable(p));
  EXPECT_NE(scores, p->getScores());

  // Remembered again; the receiver dies: rescanned.
  scene.ball(0, 0);
  scene.me(-0.3, 0);
  ASSERT_TRUE(capable(p));
  ASSERT_TRUE(p->isPassRemembered());
  nalt::rf<nalt::PlayerInfo> receiver = p->getReceivers()[p->getMaxScoreIndex()];
  scene.mate(receiver->unum).dead();
  EXPECT_TRUE(capable(p));
  EXPECT_NE(receiver, p->getReceivers()[p->getMaxScoreIndex()]);

  // A ball farther than 0.8 m is not remembered; a reset forgets.
  EXPECT_TRUE(p->isPassRemembered());
  p->reset();
  EXPECT_FALSE(p->isPassRemembered());
  scene.ball(1, 0);
  capable(p);
  EXPECT_FALSE(p->isPassRemembered());
}

TEST_F(PassTest, TheKickIsToldWhereTheBallShouldGo) {
  scene.mate(3, 2, 3);
  nalt::rf<vorn::Pass> p = pass();
  ASSERT_TRUE(capable(p));
  nalt::rf<nalt::StateNode> goal = p->generateGoal(1, 0);
  EXPECT_EQ((std::vector<std::string>{"DirX", "DirY", "DirZ"}), testsupport::variableNames(*goal));
  V expected = scene.localizer().globalToLocal(target(*p, p->getMaxScoreIndex()), false);
  EXPECT_TRUE(goal->getVector("Dir").isApprox(expected, 1e-12)) << goal->getVector("Dir").transpose();
}

TEST_F(PassTest, TheApproachWalksBehindTheBallAndTurnsToTheKick) {
  scene.mate(3, 2, 3);
  nalt::rf<vorn::Pass> p = pass();
  // Far from the ball: full speed, facing the way.
  scene.me(-3, -2, 0.3);
  ASSERT_TRUE(capable(p));
  nalt::rf<nalt::StateNode> goal = p->generateGoal(0, 0);
  EXPECT_EQ((std::vector<std::string>{"DirX", "DirY", "DirZ", "Speed", "FaceDirX", "FaceDirY", "FaceDirZ"}),
            testsupport::variableNames(*goal));
  V dir = goal->getVector("Dir");
  EXPECT_EQ(1, goal->getMean("Speed"));
  EXPECT_TRUE(goal->getVector("FaceDir").isApprox(dir.normalized(), 1e-12));

  // At the place the straight kick needs: the facing is the direction from the ball to the target.
  nalt::rf<vorn::Kick> kick = nalt::rf_dynamic_cast<vorn::Kick>(
      nalt::rf_cast<nalt::BehaviorNode>(p->d_tree->getChild(1)->getChild(0)->getChild(0))->d_behavior);
  V const ball = scene.ball().record()->getPositionGlobal(true);
  V const aim = target(*p, p->getMaxScoreIndex());
  double heading = std::atan2(aim.y() - ball.y(), aim.x() - ball.x());
  // The agent 0.055 m to the right of the ball and 0.16 m behind it, facing the aim.
  V const forward(std::cos(heading), std::sin(heading), 0), right(std::sin(heading), -std::cos(heading), 0);
  V const standAt = ball + 0.055 * right - 0.16 * forward;
  scene.me(standAt.x(), standAt.y(), heading);
  ASSERT_TRUE(capable(p));
  goal = p->generateGoal(0, 0);
  EXPECT_LT(goal->getVector("Dir").norm(), 1e-9);
  EXPECT_NEAR(kick->getApproachWalk().minSpeed, 0.3, 1e-12);
  EXPECT_NEAR(0.3, goal->getMean("Speed"), 1e-9);
  EXPECT_TRUE(goal->getVector("FaceDir").isApprox(V(0, 1, 0), 1e-9))
      << goal->getVector("FaceDir").transpose();
}

TEST_F(PassTest, WithoutABestDirectionTheLastGoalsStand) {
  // A parent that keeps its choice may run the Pass after a scan that found nothing.
  nalt::rf<vorn::Pass> p = pass();
  EXPECT_FALSE(capable(p));
  nalt::rf<nalt::StateNode> walk = p->generateGoal(0, 0);
  EXPECT_EQ(V(0, 1, 0), walk->getVector("FaceDir"));
  EXPECT_EQ(0, walk->getMean("Speed"));
  EXPECT_EQ(V(0, 1, 0), p->generateGoal(1, 0)->getVector("Dir"));

  scene.mate(3, 2, 3);
  ASSERT_TRUE(capable(p));
  V const dir = p->generateGoal(1, 0)->getVector("Dir");
  scene.mate(3).dead();
  ASSERT_FALSE(capable(p));
  EXPECT_EQ(dir, p->generateGoal(1, 0)->getVector("Dir"));
  EXPECT_TRUE(p->achieveGoal());
  EXPECT_EQ(1u, walker->d_goals.size());
}

TEST_F(PassTest, DrawsThePassWhileTheDebuggerIsOn) {
  nalt::rf<vorn::Pass> p = pass("<scanangledeg>360</scanangledeg><scanstepcount>4</scanstepcount>");
  scene.mate(3, -1, 4.5);
  scene.mate(4, -1, -4.5);
  ASSERT_TRUE(capable(p));
  p->generateGoal(1, 0);
  EXPECT_TRUE(scene.debugger().drawings().empty());
  scene.debugger().start();
  p->generateGoal(1, 0);
  for (auto const& drawing : scene.debugger().drawings())
    EXPECT_EQ("Pass", drawing.shape->getName());
  ASSERT_EQ(1u, scene.debugger().shapesOf<nalt::Annotation>().size());
  EXPECT_EQ("0.75", scene.debugger().shapesOf<nalt::Annotation>()[0]->getText());
  // The two directions that score, shaded by their score.
  auto polygons = scene.debugger().shapesOf<nalt::Polygon>();
  ASSERT_EQ(2u, polygons.size());
  EXPECT_DOUBLE_EQ(0.3, polygons[0]->getColour()[3]);
  // The receiver's line to the lead point.
  auto lines = scene.debugger().shapesOf<nalt::LineSegment>();
  ASSERT_EQ(1u, lines.size());
  EXPECT_TRUE(lines[0]->getStart().isApprox(V(-1, -4.5, 0)));
}
