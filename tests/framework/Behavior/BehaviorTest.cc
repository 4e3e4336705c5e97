/*
 * Checks the base Behavior class apart from running steps: its initial state, configuration lookup
 * by id and tree, the slots of the step tree, update, and the two text outputs. The fixture
 * provides the configuration and a clock that stands still until a test sets it. Several tests
 * write the public fields directly to reach a state without running the engine. The running stack
 * is static, so a test that fills it must empty it again.
 */
#include "BehaviorFixture.hh"

#include "support/TestData.hh"

#include <sstream>

using namespace nalt;
using behaviortest::BehaviorFixture;
using behaviortest::Scripted;

namespace {

/// A behaviour of the test configuration's tree "t".
class Configured : public Behavior {
public:
  // Takes a tree id, which the configuration lookup needs beside the id. The using declaration
  // below lets a test build the step tree from outside the class.
  Configured(std::string const& id, std::string const& tree) : Behavior("Configured", id, tree) {}
  using Behavior::buildStepTree;
};

class BehaviorTest : public BehaviorFixture {
protected:
  // The base set-up creates the Conf instance that parseConf then fills, so it has to come first.
  void SetUp() override {
    BehaviorFixture::SetUp();
    Singleton<Conf>::getInstance().parseConf(testsupport::dataPath("behavior/conf.xml"));
  }
};

// Step -1 means that no step was entered yet, which the engine tells apart from being in step 0.
TEST_F(BehaviorTest, StartsUnstartedWithDefaultGoals) {
  rf<Behavior> b = new Behavior("Kick", "kick1");
  EXPECT_EQ("Kick", b->d_type);
  EXPECT_EQ("kick1", b->d_id);
  EXPECT_EQ("", b->d_behaviorTreeId);
  EXPECT_FALSE(b->d_tree);
  EXPECT_EQ(-1, b->d_curStep);
  EXPECT_EQ(0, b->d_capability.d_value);
  EXPECT_EQ(0.2, b->d_capability.d_spread);
  EXPECT_FALSE(b->d_commit || b->d_committed || b->d_keepLastChosen || b->d_scicc);
  // Default goal and state: one disjunct holding one empty conjunct.
  for (rf<StateNode> node : {b->generateGoal(0, 0), b->getCurrentState()}) {
    ASSERT_EQ(1u, node->size());
    ASSERT_EQ(1u, node->getChild(0)->size());
    EXPECT_TRUE(node->getChild(0)->getChild(0)->empty());
  }
}

// Guards against a shared default state: a caller may keep the node or add to it, and neither may
// show up in what another caller gets.
TEST_F(BehaviorTest, DefaultStateIsNeverOneSomebodyHoldsOrChanged) {
  rf<Behavior> b = new Behavior("Kick", "kick1");
  auto isEmptyState = [](rf<StateNode> const& s) {
    return s->size() == 1 && s->getChild(0)->size() == 1 && s->getChild(0)->getChild(0)->empty();
  };
  rf<StateNode> held = b->getCurrentState();
  rf<StateNode> other = b->getCurrentState();
  EXPECT_NE(held, other);
  // Added to while held, then let go: what comes next is empty again.
  rf_cast<AndNode>(other->getChild(0)->getChild(0))->addVar("Speed", 1, 1);
  // Drops the last reference to the changed node. Should its storage be used again, the variable
  // Speed must not come back with it.
  other = nullptr;
  // Twice, because the first result is let go before the second call and could be handed out
  // again.
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(isEmptyState(b->getCurrentState()));
  EXPECT_TRUE(isEmptyState(held));
}

// capable(false) gives the low bound and capable(true) the high one, both with spread 0.2. Bounds
// belong to the pair of id and tree: "bounds" has 0.1 and 0.9 in t but the defaults 0 and 0.5 in
// "other".
TEST_F(BehaviorTest, CapabilityBoundsComeFromTheConfiguration) {
  struct Case {
    std::string id, tree;
    double low, high;
    bool capableByDefault;
  };
  for (Case c : {Case{"plain", "t", 0, 0.5, true}, Case{"weak", "t", 0, 0.25, false},
                 Case{"bounds", "t", 0.1, 0.9, true}, Case{"bounds", "other", 0, 0.5, true},
                 Case{"bounds", "", 0, 0.5, true}}) {
    SCOPED_TRACE(c.id + " in " + c.tree);
    rf<Behavior> b = new Configured(c.id, c.tree);
    EXPECT_EQ(c.low, b->capable(false).d_value);
    EXPECT_EQ(c.high, b->capable(true).d_value);
    EXPECT_EQ(0.2, b->capable(false).d_spread);
    EXPECT_FALSE(b->capable(false).isCapable());
    // By default setGoal rates the behaviour at its high bound and stores that rating. With 0.25
    // "weak" is therefore not capable, while the default 0.5 is.
    ConfidenceInterval rated = b->setGoal(new StateNode());
    EXPECT_EQ(c.high, rated.d_value);
    EXPECT_EQ(c.high, b->d_capability.d_value);
    EXPECT_EQ(c.capableByDefault, rated.isCapable());
  }
}

TEST_F(BehaviorTest, ParametersReadFromTheirNodeOrDefault) {
  rf<Behavior> b = new Configured("p", "t");
  // Falling back raises no error, so a caller cannot tell the default 7 from a configured 7.
  EXPECT_EQ(7, b->getConfParam<int>("/empty", 7));
  EXPECT_EQ(12, b->getConfParam<int>("/prefix", 7));
  EXPECT_EQ(7, b->getConfParam<int>("/word", 7));
  EXPECT_EQ(2.5, b->getConfParam<double>("/real", 1.0));
  EXPECT_EQ(1.0, b->getConfParam<double>("/missing", 1.0));
  rf<Behavior> elsewhere = new Configured("p", "u");
  EXPECT_EQ(1.0, elsewhere->getConfParam<double>("/real", 1.0));
}

TEST_F(BehaviorTest, AddToSlotRefusesMissingStepsAndSlots) {
  rf<Configured> parent = new Configured("parent", "t");
  rf<Behavior> child = new Behavior("Child", "child");
  auto errorOf = [&](unsigned step, unsigned slot) -> std::string {
    try {
      parent->addToSlot(child, step, slot);
    } catch (std::runtime_error const& e) {
      return e.what();
    }
    return "";
  };
  std::string const steps = "Not enough steps trying to add child to parent";
  std::string const slots = "Not enough slots trying to add child to parent";
  // Without a step tree there is no step to add to.
  EXPECT_EQ(steps, errorOf(0, 0));
  // Step 0 gets one slot and step 1 gets two, so (2, 0) lacks the step while (0, 1) and (1, 2)
  // lack the slot.
  parent->buildStepTree({1, 2});
  EXPECT_EQ(steps, errorOf(2, 0));
  EXPECT_EQ(slots, errorOf(0, 1));
  EXPECT_EQ(slots, errorOf(1, 2));
  // The refused calls must not have kept a reference to the child.
  EXPECT_EQ(1, child->getRefCount());
  parent->addToSlot(child, 1, 1);
  // Adding the same child again is allowed and makes a second entry.
  parent->addToSlot(child, 1, 1);
  EXPECT_EQ(2u, parent->d_tree->getChild(1)->getChild(1)->size());
  EXPECT_TRUE(parent->d_tree->getChild(0)->getChild(0)->empty());
}

// update first refreshes the chosen children whose last update is not the current time, then
// derives both flags from them, overwriting whatever was set before.
TEST_F(BehaviorTest, UpdateRefreshesStaleChoicesAndDerivesCommitment) {
  rf<Scripted> parent = make("parent", {2});
  rf<Scripted> a = make("a");
  rf<Scripted> b = make("b");
  parent->d_lastChosen = {a, b};
  parent->d_keepLastChosen = parent->d_committed = true;
  parent->d_scicc = true;
  setTime(3);
  b->d_lastUpdate = 3;
  parent->update();
  EXPECT_EQ(1, a->d_updates);
  EXPECT_EQ(0, b->d_updates); // already refreshed at this time
  EXPECT_FALSE(parent->d_keepLastChosen);
  EXPECT_FALSE(parent->d_committed);
  EXPECT_EQ(3, parent->d_lastUpdate);

  // The clock still stands at 3, so the parent does not update b again, which would derive
  // d_committed anew and lose the value set here. One committed child is enough to keep the
  // choices; the parent commits itself only with d_scicc set as well.
  b->d_commit = b->d_committed = true;
  parent->update();
  EXPECT_TRUE(parent->d_keepLastChosen);
  EXPECT_TRUE(parent->d_committed);
  parent->d_scicc = false;
  parent->update();
  EXPECT_TRUE(parent->d_keepLastChosen);
  EXPECT_FALSE(parent->d_committed);

  parent->d_lastChosen.clear();
  parent->update();
  EXPECT_FALSE(parent->d_keepLastChosen);
}

TEST_F(BehaviorTest, GenerateConfWritesASlotSkeleton) {
  rf<Configured> kick = new Configured("kick", "t");
  std::ostringstream empty;
  kick->generateConf(empty);
  EXPECT_EQ("<behavior type=\"kick\" id=\"\">\n</behavior><!-- kick -->\n", empty.str());

  // Step 1 has no slots and writes nothing, but it still counts: the next index is 2-0, not 1-0.
  kick->buildStepTree({2, 0, 1});
  std::ostringstream out;
  kick->generateConf(out);
  EXPECT_EQ("<behavior type=\"kick\" id=\"\">\n"
            "\t<slot index=\"0-0\">\n\t\t<behavior refid=\"\"/>\n\t</slot>\n"
            "\t<slot index=\"0-1\">\n\t\t<behavior refid=\"\"/>\n\t</slot>\n"
            "\t<slot index=\"2-0\">\n\t\t<behavior refid=\"\"/>\n\t</slot>\n"
            "</behavior><!-- kick -->\n",
            out.str());
}

TEST_F(BehaviorTest, DumpStackWritesTheRunningBehaviours) {
  testing::internal::CaptureStdout();
  Behavior::dumpStack();
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  Behavior::s_behStack.push_back(new Behavior("Win", "win"));
  Behavior::s_behStack.push_back(new Behavior("Kick", "kick1"));
  testing::internal::CaptureStdout();
  Behavior::dumpStack();
  // Emptied before the check, since the fixture expects an empty stack at the end. The output runs
  // from the outermost behaviour to the innermost.
  Behavior::s_behStack.clear();
  EXPECT_EQ("Win::win\nKick::kick1\n", testing::internal::GetCapturedStdout());
}

// The constructor already needs Conf, so the configuration must exist before any behaviour is
// built.
TEST_F(BehaviorTest, ParametersNeedTheConfiguration) {
  Singleton<Conf>::destroy();
  EXPECT_THROW(Behavior("Kick", "kick1"), std::runtime_error);
}

} // namespace
