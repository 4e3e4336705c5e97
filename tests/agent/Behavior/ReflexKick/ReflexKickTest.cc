#include "Behavior/ReflexKick/ReflexKick.hh"

#include "Behavior/Kick/Kick.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "support/ConfText.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

using testsupport::PlayerScene;

namespace {

/// The agent at the centre facing their goal, the ball 0.2 m ahead; a reflex kick over a straight
/// kick of 3 m (its pass aims at (3.2, 0), its receiver is looked for at (2.2, 0)).
class ReflexKickTest : public ::testing::Test {
protected:
  ReflexKickTest() {
    scene.me(0, 0);
    scene.ball(0.2, 0);
    testsupport::useConf("<conf><behavior-tree id='tree'><behaviors><behavior id='reflex' type='ReflexKick'/>"
                         "<behavior id='kick' type='Kick'><param><kickdist>3</kickdist></param></behavior>"
                         "</behaviors></behavior-tree></conf>");
    nalt::SBehaviorFactory::initialize();
    nalt::BehaviorFactory& f = nalt::SBehaviorFactory::getInstance();
    f.registerCreator("ReflexKick", &nalt::createBehavior<nalt::ReflexKick>);
    f.registerCreator("Kick", &nalt::createBehavior<vorn::Kick>);
    testsupport::registerGoalRecorder();
    reflex = f.createBehavior("ReflexKick", "reflex", "tree");
  }
  ~ReflexKickTest() override { nalt::SBehaviorFactory::destroy(); }

  nalt::rf<nalt::Behavior> kick() {
    return nalt::SBehaviorFactory::getInstance().createBehavior("Kick", "kick", "tree");
  }

  /// Whether it is capable, and what it wrote.
  bool capable(std::string* out = nullptr) {
    testing::internal::CaptureStdout();
    reflex->update();
    bool result = reflex->setGoal(new nalt::StateNode()).isCapable();
    std::string text = testing::internal::GetCapturedStdout();
    if (out)
      *out = text;
    return result;
  }

  std::string updateError() {
    try {
      reflex->update();
    } catch (std::runtime_error const& e) {
      return e.what();
    }
    return "";
  }

  PlayerScene scene;
  nalt::rf<nalt::Behavior> reflex;
};

} // namespace

TEST_F(ReflexKickTest, ItsSlotMustHoldExactlyOneKick) {
  EXPECT_EQ("ReflexKick: No child behavior in slot 0.", updateError());
  reflex->addToSlot(new testsupport::GoalRecorder("other", "tree"), 0, 0);
  EXPECT_EQ("ReflexKick: Child in slot 0 must be a kick behavior.", updateError());
  reflex->addToSlot(kick(), 0, 0);
  EXPECT_EQ("ReflexKick: Too many child behaviors.", updateError());

  reflex = nalt::SBehaviorFactory::getInstance().createBehavior("ReflexKick", "reflex", "tree");
  reflex->d_tree->getChild(0)->getChild(0)->addChild(new nalt::AST::Node(nalt::Behavior::SLOT_NODE));
  EXPECT_EQ("ReflexKick: Child in slot 0 must be a behavior node.", updateError());
  // Asked before any update, it makes the same checks rather than read a kick it does not have.
  EXPECT_THROW(reflex->setGoal(new nalt::StateNode()), std::runtime_error);

  // Found once and kept; the engine's own update is not run.
  reflex = nalt::SBehaviorFactory::getInstance().createBehavior("ReflexKick", "reflex", "tree");
  nalt::rf<nalt::Behavior> k = kick();
  reflex->addToSlot(k, 0, 0);
  scene.time(3);
  EXPECT_EQ("", updateError());
  EXPECT_EQ(k, nalt::rf_cast<nalt::ReflexKick>(reflex)->getKick());
  reflex->addToSlot(kick(), 0, 0);
  EXPECT_EQ("", updateError());
  EXPECT_EQ(0, reflex->d_lastUpdate);
}

TEST_F(ReflexKickTest, CapableForAnyPassTheScoringDoesNotRefuse) {
  reflex->addToSlot(kick(), 0, 0);
  // Nobody around: the pass scores 0.
  EXPECT_FALSE(capable());
  // A receiver half a metre from the lead point: 0.75, written out.
  scene.mate(3, 2.2, 0.5);
  std::string out;
  EXPECT_TRUE(capable(&out));
  EXPECT_EQ("ReflexKick capability 0.75\n", out);
  EXPECT_TRUE(capable(&out));
  EXPECT_EQ("ReflexKick capability 0.75\n", out);
  // Only an opponent crowding the path: a negative score, still capable, nothing written.
  scene.mate(3).dead();
  scene.opponent(4, 2.2, 0.6);
  EXPECT_TRUE(capable(&out));
  EXPECT_EQ("", out);
  // The opponent on the path: refused.
  scene.opponent(4, 2.2, 0.1);
  EXPECT_FALSE(capable());
}

TEST_F(ReflexKickTest, OnlyWithTheBallNearAndTheKickGoingForward) {
  reflex->addToSlot(kick(), 0, 0);
  scene.mate(3, 2.2, 0.5);
  // Exactly 1 m from the agent: examined; beyond it: not.
  scene.ball(1, 0);
  scene.mate(3, 3, 0.5);
  EXPECT_TRUE(capable());
  scene.ball(1.0000001, 0);
  EXPECT_FALSE(capable());
  scene.ball(0.2, 0);
  scene.mate(3, 2.2, 0.5);
  // Facing almost across the field the kick still goes forward; a little more and it goes back.
  struct Case {
    double heading;
    bool capable;
  } const cases[] = {
      {M_PI / 2 - 0.01, true}, {M_PI / 2 + 0.01, false}, {-M_PI / 2 + 0.01, true}, {M_PI, false}};
  for (Case const& c : cases) {
    scene.me(0, 0, c.heading);
    // A receiver where this kick's pass ends.
    scene.mate(3, 0.2 + 3 * std::cos(c.heading) - 1, 3 * std::sin(c.heading) + 0.5);
    EXPECT_EQ(c.capable, capable()) << c.heading;
  }
}
