/*
 * Checks how a player class picks its formation from the configured situations, and which
 * configurations it refuses. The fixture loads one configuration with six classes, builds
 * behaviours, trees, formations and the situation detector from it, and runs each test for both
 * sides of the field. A test then changes play mode and ball possession through the scene, which
 * the detector turns into a situation name, and reads the choice as an x coordinate. The
 * registries are global state, so they are filled before a class is constructed and emptied after
 * each test.
 */
#include "XVPlayerClass/XVPlayerClass.hh"

#include "BehaviorFactory/BehaviorFactory.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "FormationFactory/FormationFactory.hh"
#include "XVSituationDetector/XVSituationDetector.hh"
#include "support/ConfText.hh"
#include "support/Formations.hh"
#include "support/PlayerScene.hh"
#include "support/TestBehaviors.hh"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using nalt::Types;
using vorn::Formation;
using vorn::XVPlayerClass;

// Formations a to d stand at x = 1 to 4, so a point names its formation.
char const* const conf = R"(<conf>
  <behavior-tree id="t"><behaviors><behavior id="win" type="Leaf"/></behaviors></behavior-tree>
  <formation id="a" type="StaticFormation"><param><loc x="1"/></param></formation>
  <formation id="b" type="StaticFormation"><param><loc x="2"/></param></formation>
  <formation id="c" type="StaticFormation"><param><loc x="3"/></param></formation>
  <formation id="k" type="StaticFormation"><param><loc x="4"/></param></formation>
  <player-class index="1"><behavior-tree refid="t"/>
    <formation refid="a" situation="playonthem"/></player-class>
  <player-class index="2"><behavior-tree refid="t"/>
    <formation refid="a" situation="default"/><formation refid="b" situation="playonus"/>
    <formation refid="c" situation="default"/></player-class>
  <player-class index="3"><behavior-tree refid="t"/>
    <formation refid="k" situation="KICKOFF_US"/><formation refid="a" situation="playonthem"/>
    <formation refid="b"/></player-class>
  <player-class index="4"><behavior-tree refid="t"/>
    <formation refid="ghost" situation="playonus"/><formation refid="a" situation="default"/></player-class>
  <player-class index="5"><behavior-tree refid="t"/></player-class>
  <player-class index="6"><formation refid="a"/></player-class>
</conf>)";

// The scene is built before the registries are filled, and each test starts in PLAY_ON, where the
// situation depends on who has the ball.
class PlayerClasses : public ::testing::TestWithParam<Types::Side> {
protected:
  PlayerClasses() : scene(2, GetParam()) {
    testsupport::useConf(conf);
    nalt::SBehaviorFactory::initialize();
    testsupport::registerTestBehaviors();
    // Trees need the registered behaviour types, and formations need their registered types, so
    // each registration comes before the creation that uses it.
    nalt::BehaviorTree::createBehaviorTrees();
    testsupport::registerFormationTypes();
    Formation::createFormations();
    nalt::SSituationDetector::initialize<vorn::XVSituationDetector>();
    scene.playMode(Types::PLAY_ON);
  }
  ~PlayerClasses() override {
    // Trees and formations are dropped before the factories that made them, roughly the reverse of
    // the setup.
    nalt::SSituationDetector::destroy();
    Formation::s_formationById.clear();
    nalt::BehaviorTree::s_behaviorTrees.clear();
    vorn::SFormationFactory::destroy();
    nalt::SBehaviorFactory::destroy();
  }

  // The x of the formation the class picks now; 0 for none.
  static double picked(XVPlayerClass const& pc) {
    nalt::rf<Formation> f = pc.getFormation();
    // Zero can stand for no formation because the configured ones have x from 1 to 4.
    return f ? f->getPositionGlobal().x() : 0;
  }

  // Returns the text of the constructor's runtime_error; an exception of another type passes
  // through and fails the test.
  static std::string errorOf(unsigned index) {
    try {
      XVPlayerClass pc(index);
    } catch (std::runtime_error const& e) {
      return e.what();
    }
    return "no error";
  }

  testsupport::PlayerScene scene;
};

INSTANTIATE_TEST_SUITE_P(BothSides, PlayerClasses, ::testing::Values(Types::LEFT, Types::RIGHT),
                         [](::testing::TestParamInfo<Types::Side> const& info) {
                           return info.param == Types::LEFT ? "Left" : "Right";
                         });

TEST_P(PlayerClasses, OneFormationHoldsInEverySituation) {
  // Class 1 lists its only formation for playonthem, yet gets it in playonus and at a corner too:
  // with one formation the situation does not count.
  XVPlayerClass pc(1);
  EXPECT_EQ(1, picked(pc));
  scene.possessor(scene.mate(4, 1, 1));
  EXPECT_EQ(1, picked(pc));
  scene.playMode(Types::CORNER_KICK_THEM);
  EXPECT_EQ(1, picked(pc));
  EXPECT_EQ("t", pc.getBehaviorTree()->getId());
}

TEST_P(PlayerClasses, PicksTheFormationOfTheSituationElseTheLastDefault) {
  // Class 2 has a as default, b for playonus and c as default again. With a mate on the ball b
  // matches, giving 2; otherwise the later default c wins over a, giving 3.
  XVPlayerClass pc(2);
  scene.possessor(scene.mate(4, 1, 1));
  EXPECT_EQ(2, picked(pc)); // playonus
  scene.possessor(scene.opponent(4, 1, 1));
  EXPECT_EQ(3, picked(pc)); // playonthem: the last default
  scene.playMode(Types::KICKOFF_US);
  EXPECT_EQ(3, picked(pc));

  XVPlayerClass kickOff(3);
  // The play mode is still KICKOFF_US from above, which matches k at x = 4.
  EXPECT_EQ(4, picked(kickOff));
  scene.playMode(Types::KICKOFF_THEM);
  EXPECT_EQ(0, picked(kickOff)); // no formation for it and no default
  scene.playMode(Types::PLAY_ON);
  // The opponent set earlier still has the ball, so play-on means playonthem again and a is
  // picked.
  EXPECT_EQ(1, picked(kickOff));
  // The formation without a situation is listed with an empty text and is not taken as a default,
  // which is why KICKOFF_THEM found nothing.
  EXPECT_EQ((std::vector<std::string>{"KICKOFF_US", "playonthem", ""}), kickOff.getSituations());
}

TEST_P(PlayerClasses, AskAnyDetectorForTheSituation) {
  struct Fixed : nalt::SituationDetector {
    std::string getSituation() override { return "playonus"; }
  };
  // This replaces the fixture's detector by one with a constant answer, so the class depends only
  // on the detector's interface.
  nalt::SSituationDetector::initialize<Fixed>();
  EXPECT_EQ(2, picked(XVPlayerClass(2)));
  EXPECT_EQ(1, picked(XVPlayerClass(1)));
  nalt::SSituationDetector::destroy();
  // Class 2 has several formations and must ask, so without a detector the choice throws.
  EXPECT_THROW(picked(XVPlayerClass(2)), std::runtime_error);
  EXPECT_EQ(1, picked(XVPlayerClass(1))); // one formation: no detector asked
}

TEST_P(PlayerClasses, UnknownFormationIdsGiveNoFormation) {
  XVPlayerClass pc(4);
  ASSERT_EQ(2u, pc.getFormations().size());
  // The unknown id "ghost" keeps its place in the list as an empty reference instead of being
  // skipped.
  EXPECT_FALSE(pc.getFormations()[0]);
  scene.possessor(scene.mate(4, 1, 1));
  // The entry for playonus matches and its empty formation is the answer; the default a does not
  // step in.
  EXPECT_FALSE(pc.getFormation());
  EXPECT_EQ(4u, Formation::s_formationById.size()); // the unknown id was not added
  scene.possessor(scene.opponent(4, 1, 1));
  EXPECT_EQ(1, picked(pc));
}

TEST_P(PlayerClasses, ClassesWithoutFormationOrTreeAreRefused) {
  EXPECT_EQ("(NALTPlayerClass) Player class 5 does not have formation!", errorOf(5));
  // Class 6 has a formation but no tree. Class 9 is not configured at all and gets the same tree
  // message, so the tree is checked before the formations.
  EXPECT_EQ("(NALTPlayerClass) Player class 6 does not have behavior tree!", errorOf(6));
  EXPECT_EQ("(NALTPlayerClass) Player class 9 does not have behavior tree!", errorOf(9));
}

TEST_P(PlayerClasses, BuiltByTheFrameworkForEveryConfiguredClass) {
  // Creation stops with an exception at class 5, but the classes made before it stay registered,
  // so class 2 can still be fetched.
  EXPECT_THROW(nalt::PlayerClass::createPlayerClasses<XVPlayerClass>(), std::runtime_error); // class 5
  nalt::rf<XVPlayerClass> pc = nalt::rf_dynamic_cast<XVPlayerClass>(nalt::PlayerClass::getPlayerClass(2));
  ASSERT_TRUE(pc);
  EXPECT_EQ(3u, pc->getFormations().size());
  // The class list is static and outlives the test, and the fixture does not clear it.
  nalt::PlayerClass::s_playerClasses.clear();
}

} // namespace
