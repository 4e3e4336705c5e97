// The pass rates its fan and builds its goals every think cycle: after its first cycle it must not
// touch the heap (the debugger off).
#include "Behavior/Kick/Kick.hh"
#include "Behavior/Pass/Pass.hh"

#include "BehaviorFactory/BehaviorFactory.hh"
#include "support/ConfText.hh"
#include "support/CountingNew.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

TEST(PassAllocation, TheScanAndTheGoalsAllocateNothingPerCycle) {
  testsupport::PlayerScene scene;
  scene.me(-0.3, 0);
  scene.ball(0, 0);
  scene.playMode(nalt::Types::PLAY_ON);
  // The agent is number 2.
  for (unsigned unum = 3; unum <= 11; ++unum)
    scene.mate(unum, -8 + unum * 1.5, unum % 2 ? 3 : -3);
  for (unsigned unum = 1; unum <= 11; ++unum)
    scene.opponent(unum, -9 + unum * 1.7, unum % 2 ? -2 : 2);
  testsupport::useConf("<conf><behavior-tree id='tree'><behaviors><behavior id='pass' type='Pass'/>"
                       "<behavior id='kick' type='Kick'/></behaviors></behavior-tree></conf>");
  nalt::rf<vorn::Pass> pass = new vorn::Pass("pass", "tree");
  pass->addToSlot(new vorn::Kick("kick", "tree"), 1, 0);
  pass->addToSlot(new testsupport::GoalRecorder("walk", "tree"), 0, 0);
  nalt::rf<nalt::StateNode> none = new nalt::StateNode();

  auto cycle = [&] {
    // The remembered pass is dropped so every cycle scans the whole fan.
    pass->reset();
    // (The engine's own state record, made in setGoal, is not the pass's.)
    pass->getCapability(none, none);
    if (pass->getMaxScoreIndex() != -1) {
      pass->generateGoal(0, 0);
      pass->generateGoal(1, 0);
    }
  };
  // The first cycle makes what lives on (the ball's avoid entry, the goals' nodes).
  cycle();
  cycle();
  ASSERT_NE(-1, pass->getMaxScoreIndex());
  testsupport::startCountingAllocations();
  for (int i = 0; i < 20; ++i)
    cycle();
  EXPECT_EQ(0, testsupport::stopCountingAllocations());
}
