/*
 * Checks that a wait behavior is capable from the first timed update until its configured duration
 * has elapsed, and no longer. The first test asks single behaviors directly while the scene's
 * clock is moved on. The second builds a whole tree in which the wait wraps a look around, with
 * recorders as its children, and runs one decision inside the window and one after it.
 */
#include "Behavior/Wait/Wait.hh"

#include "Behavior/LookAround/LookAround.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "support/ConfText.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"
#include "support/TestBehaviors.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using testsupport::PlayerScene;

namespace {

// A null time leaves the parameter out, so that the default duration applies. Each call replaces
// the configuration, so a behavior has to take its duration when it is constructed.
nalt::rf<vorn::Wait> waitFor(char const* time) {
  std::string param = time ? std::string("<param><time>") + time + "</time></param>" : "";
  testsupport::useConf("<conf><behavior-tree id='tree'><behaviors><behavior id='wait' type='Wait'>" + param +
                       "</behavior></behaviors></behavior-tree></conf>");
  return new vorn::Wait("wait", "tree");
}

bool capable(vorn::Wait& wait) {
  return wait.getCapability(nullptr, nullptr).isCapable();
}

} // namespace

TEST(Wait, CapableForItsTimeAfterTheFirstTimedUpdate) {
  PlayerScene scene;
  nalt::rf<vorn::Wait> wait = waitFor("5");
  nalt::rf<vorn::Wait> once = waitFor("1");
  nalt::rf<vorn::Wait> longer = waitFor("1.5");
  // Before any time: the first time is -1, so a second has passed at time 0.
  EXPECT_FALSE(capable(*once));
  // One second has passed since -1, which is less than 1.5 but not less than 1.
  EXPECT_TRUE(capable(*longer));
  scene.time(10);
  // The window opens at 10, the first timed update. At 14.98 only 4.98 of the 5 seconds are over.
  EXPECT_TRUE(capable(*wait));
  scene.time(14.98);
  EXPECT_TRUE(capable(*wait));
  // Elapsed exactly the duration: over.
  scene.time(15);
  EXPECT_FALSE(capable(*wait));
  EXPECT_EQ(1000, waitFor(nullptr)->getDuration());
}

TEST(Wait, AConfiguredTreeLooksAroundOnlyAtTheStart) {
  PlayerScene scene;
  testsupport::useConf(R"(<conf><behavior-tree id="tree"><behaviors>
      <behavior id="win" type="Pair">
        <slot index="0-0"><behavior refid="wait"/></slot>
      </behavior>
      <behavior id="wait" type="Wait">
        <param><time>2</time></param>
        <slot index="0-0"><behavior refid="look"/></slot>
      </behavior>
      <behavior id="look" type="LookAround">
        <slot index="0-0"><behavior refid="pan"/></slot>
        <slot index="0-1"><behavior refid="tilt"/></slot>
      </behavior>
      <behavior id="pan" type="GoalRecorder"/>
      <behavior id="tilt" type="GoalRecorder"/>
    </behaviors></behavior-tree></conf>)");
  // The creators for the types in the configuration must be registered before the tree is built
  // from it.
  nalt::SBehaviorFactory::initialize();
  nalt::BehaviorFactory& factory = nalt::SBehaviorFactory::getInstance();
  factory.registerCreator("Wait", &nalt::createBehavior<vorn::Wait>);
  factory.registerCreator("LookAround", &nalt::createBehavior<vorn::LookAround>);
  testsupport::registerGoalRecorder();
  testsupport::registerTestBehaviors();
  nalt::rf<nalt::BehaviorTree> tree = new nalt::BehaviorTree("tree");
  auto pan = nalt::rf_dynamic_cast<testsupport::GoalRecorder>(tree->getBehaviors().at("pan"));
  auto tilt = nalt::rf_dynamic_cast<testsupport::GoalRecorder>(tree->getBehaviors().at("tilt"));
  // Stops here if either cast gave null, since both recorders are dereferenced below.
  ASSERT_TRUE(pan && tilt);

  scene.time(1.5);
  // The first timed update is at 1.5, so with a time of 2 the window ends at 3.5.
  EXPECT_TRUE(testsupport::runDecision(tree->getWin()));
  ASSERT_EQ(1u, pan->d_goals.size());
  // The recorded angles are in radians: -120 degrees is about -2.094.
  EXPECT_NEAR(-120 * M_PI / 180, pan->d_goals[0]->getMean("Angle"), 1e-12);
  EXPECT_NEAR(-0.5, tilt->d_goals[0]->getMean("Angle"), 1e-12);
  // Two seconds after the first timed update the window has closed.
  scene.time(3.5);
  EXPECT_FALSE(testsupport::runDecision(tree->getWin()));
  // The count is unchanged, so the second decision sent the recorder no further goal.
  EXPECT_EQ(1u, pan->d_goals.size());
  nalt::SBehaviorFactory::destroy();
}
