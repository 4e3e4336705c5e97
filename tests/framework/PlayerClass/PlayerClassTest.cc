/*
 * Checks how player classes are built from the configuration and tied to their behavior trees. A
 * test loads a configuration, creates the trees and then the classes, which are kept in a static
 * map by index. The order matters, because a NALTPlayerClass looks up its tree while it is
 * constructed and throws when there is none. One test goes on to run a decision, from the selector
 * through the class to its tree.
 */
#include "PlayerClass/PlayerClass.hh"

#include "PCSelector/PCSelector.hh"
#include "SituationDetector/SituationDetector.hh"
#include "support/ConfText.hh"
#include "support/TestBehaviors.hh"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace nalt;

namespace {

// Stands in for a real selector: it returns the index set last, and 0 before that.
class FixedSelector : public PCSelector {
public:
  unsigned getPlayerClass() override { return d_index; }
  void setPlayerClass(unsigned index) override { d_index = index; }

private:
  unsigned d_index = 0;
};

class FixedSituation : public SituationDetector {
public:
  std::string getSituation() override { return "playonus"; }
};

class PlayerClassTest : public testsupport::TreeFixture {
protected:
  // These calls run after each test, also after those that initialize neither singleton
  // themselves, and come before the base fixture takes down the rest.
  void TearDown() override {
    Singleton<SituationDetector>::destroy();
    Singleton<PCSelector>::destroy();
    TreeFixture::TearDown();
  }

  // Gives "no class" both when the index is unknown and when the class found is not a
  // NALTPlayerClass, so a failed check shows text instead of following a null reference.
  static std::string treeOf(unsigned index) {
    rf<NALTPlayerClass> pc = rf_dynamic_cast<NALTPlayerClass>(PlayerClass::getPlayerClass(index));
    return pc ? pc->getBehaviorTree()->getId() : "no class";
  }
};

TEST_F(PlayerClassTest, ClassesRunTheirConfiguredTrees) {
  load("conf.xml");
  BehaviorTree::createBehaviorTrees();
  PlayerClass::createPlayerClasses<NALTPlayerClass>();

  std::map<unsigned, rf<PlayerClass>> classes = PlayerClass::getPlayerClasses();
  ASSERT_EQ(3u, classes.size()); // the class without an index is skipped
  EXPECT_EQ("field", treeOf(0));
  EXPECT_EQ("keeper", treeOf(1));
  EXPECT_EQ("field", treeOf(3)); // index "03"
  EXPECT_EQ(3u, classes.at(3)->getIndex());
  // An index without a class gives a null reference and no exception.
  EXPECT_FALSE(PlayerClass::getPlayerClass(2));
  classes.erase(0);
  EXPECT_EQ(3u, PlayerClass::s_playerClasses.size()); // a copy

  // As the agent runs a decision: the selector names the class, the class's tree runs from win.
  Singleton<PCSelector>::initialize<FixedSelector>();
  Singleton<SituationDetector>::initialize<FixedSituation>();
  Singleton<PCSelector>::getInstance().setPlayerClass(1);
  // The selector only holds a number; the class comes from the static map, and the cast is needed
  // because getBehaviorTree() is called on the derived type.
  rf<NALTPlayerClass> current = rf_dynamic_cast<NALTPlayerClass>(
      PlayerClass::getPlayerClass(Singleton<PCSelector>::getInstance().getPlayerClass()));
  ASSERT_TRUE(current);
  EXPECT_TRUE(testsupport::runDecision(current->getBehaviorTree()->getWin()));
  // The log is compared with its order: the keeper tree runs dive before stand.
  EXPECT_EQ((std::vector<std::string>{"dive", "stand"}), testsupport::s_runLog);
  EXPECT_EQ("playonus", Singleton<SituationDetector>::getInstance().getSituation());
}

TEST_F(PlayerClassTest, ClassWithoutAUsableTreeIsRefused) {
  load("broken.xml");
  struct Case {
    unsigned index;
    std::string message;
  };
  // Two kinds of refusal are told apart: classes 5 and 8 count as having no tree at all, while for
  // class 6 a tree is named, absent, that does not exist.
  for (Case const& c : {Case{5, "(NALTPlayerClass) Player class 5 does not have behavior tree!"},
                        Case{6, "(NALTPlayerClass) Behavior tree absent of player class 6 does not exist!"},
                        Case{7, "(NALTPlayerClass) Behavior tree  of player class 7 does not exist!"},
                        Case{8, "(NALTPlayerClass) Player class 8 does not have behavior tree!"}}) {
    SCOPED_TRACE(c.index);
    try {
      // The constructor itself throws, so the reference is never set and the next line is reached
      // only if the check is gone.
      rf<PlayerClass> pc = new NALTPlayerClass(c.index);
      ADD_FAILURE() << "built";
    } catch (std::runtime_error const& e) {
      EXPECT_EQ(c.message, e.what());
    }
  }
  // The first failing class ends the build.
  EXPECT_THROW(PlayerClass::createPlayerClasses<NALTPlayerClass>(), std::runtime_error);
  // The map is static and outlives the test, so a failed build must not leave classes in it.
  EXPECT_TRUE(PlayerClass::s_playerClasses.empty());
}

TEST_F(PlayerClassTest, IndexThatIsNoWholeNumberIsAConfigurationError) {
  // A class that needs no tree, so only the index decides.
  struct Bare : PlayerClass {
    using PlayerClass::PlayerClass;
  };
  // The upper limit is that of a signed 32-bit number, although the index is unsigned: 2147483647
  // is accepted below, 2147483648 is refused. Signs are refused even on a good number, as "+3"
  // shows.
  for (char const* index : {"-1", "2x", "abc", "", "+3", "1.5", "4294967295", "2147483648"}) {
    testsupport::useConf(std::string("<conf><player-class index=\"") + index + "\"/></conf>");
    try {
      PlayerClass::createPlayerClasses<Bare>();
      ADD_FAILURE() << "index \"" << index << "\" taken";
    } catch (std::runtime_error const& e) {
      // The message must contain the path of the element, so that the faulty place in the
      // configuration can be found.
      EXPECT_NE(std::string::npos, std::string(e.what()).find("/conf/player-class")) << e.what();
    }
    EXPECT_TRUE(PlayerClass::s_playerClasses.empty()) << index;
  }
  // Blanks around the number and a leading zero are accepted: " 07 " is class 7.
  testsupport::useConf("<conf><player-class index=\" 07 \"/><player-class index=\"2147483647\"/></conf>");
  PlayerClass::createPlayerClasses<Bare>();
  EXPECT_TRUE(PlayerClass::getPlayerClass(7));
  EXPECT_TRUE(PlayerClass::getPlayerClass(2147483647u));
}

} // namespace
