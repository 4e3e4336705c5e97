// Behaviours ask their class for the formation every think cycle: choosing it must not touch the heap.
#include "XVPlayerClass/XVPlayerClass.hh"

#include "BehaviorFactory/BehaviorFactory.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "FormationFactory/FormationFactory.hh"
#include "XVSituationDetector/XVSituationDetector.hh"
#include "support/ConfText.hh"
#include "support/CountingNew.hh"
#include "support/Formations.hh"
#include "support/PlayerScene.hh"
#include "support/TestBehaviors.hh"

#include <gtest/gtest.h>

namespace {

// Builds one player class by hand and measures a single getFormation() call, after everything that
// may allocate has been set up.
TEST(PlayerClassAllocation, ChoosingTheFormationAllocatesNothing) {
  testsupport::PlayerScene scene;
  // Two formations are needed, because a class with only one returns it without asking the
  // situation detector. Here the choice has to compare situation names.
  testsupport::useConf(R"(<conf>
    <behavior-tree id="t"><behaviors><behavior id="win" type="Leaf"/></behaviors></behavior-tree>
    <formation id="a" type="WaitFormation"/><formation id="b" type="WaitFormation"/>
    <player-class index="2"><behavior-tree refid="t"/>
      <formation refid="a" situation="playonus"/><formation refid="b" situation="CORNER_KICK_THEM"/>
    </player-class></conf>)");
  nalt::SBehaviorFactory::initialize();
  testsupport::registerTestBehaviors();
  nalt::BehaviorTree::createBehaviorTrees();
  testsupport::registerFormationTypes();
  vorn::Formation::createFormations();
  nalt::SSituationDetector::initialize<vorn::XVSituationDetector>();
  vorn::XVPlayerClass pc(2);

  // The longest play-mode names no longer fit a short text's own room.
  scene.playMode(nalt::Types::CORNER_KICK_THEM);
  // CORNER_KICK_THEM has 16 characters, one more than the 15 a libstdc++ string holds without the
  // heap, so a copied name would be counted.
  testsupport::startCountingAllocations();
  // The lookup of "b" runs inside the counted span too, while the expectations wait until counting
  // has stopped.
  bool found = pc.getFormation() == vorn::Formation::s_formationById.at("b");
  long allocations = testsupport::stopCountingAllocations();
  EXPECT_TRUE(found);
  EXPECT_EQ(0, allocations);

  // These registries are global, so they are emptied for whatever test runs next in the process.
  nalt::SSituationDetector::destroy();
  vorn::Formation::s_formationById.clear();
  nalt::BehaviorTree::s_behaviorTrees.clear();
  vorn::SFormationFactory::destroy();
  nalt::SBehaviorFactory::destroy();
}

} // namespace
