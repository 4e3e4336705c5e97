/*
 * Drives the engine in Behavior::achieveGoal with scripted children and checks which of them run,
 * in what order, and what is reset. One cycle is update, setGoal, achieveGoal: the engine reruns
 * kept choices if there are any, otherwise tries the next step and falls back to the current one.
 * Within a slot the children are ranked and tried until one succeeds. The remaining tests cover
 * reset, exceptions passing through nested behaviours, and the static stack of running behaviours.
 * Expected events are compared as text, so wording and order are part of what is tested.
 */
#include "BehaviorFixture.hh"

#include <cctype>
#include <cmath>
#include <limits>
#include <sstream>

using namespace nalt;
using behaviortest::BehaviorFixture;
using behaviortest::Scripted;

namespace {

double const NaN = std::numeric_limits<double>::quiet_NaN();

class EngineTest : public BehaviorFixture {
protected:
  /// root -> mid -> a leaf, one slot each; returns the root.
  rf<Scripted> chain(rf<Scripted> const& leafChild) {
    rf<Scripted> root = make("root", {1});
    rf<Scripted> mid = make("mid", {1});
    root->addToSlot(mid, 0, 0);
    mid->addToSlot(leafChild, 0, 0);
    return root;
  }
};

TEST_F(EngineTest, BehaviorWithoutStepTreeOnlyStartsAndSucceeds) {
  rf<Behavior> plain = new Behavior("Plain", "p");
  std::size_t depth = 0;
  // The signal is static and the lambda refers to the local depth, so the connection has to be cut
  // before this function returns.
  sigc::connection c =
      Behavior::behavior_signal.connect([&](rf<BehaviorEvent>) { depth = Behavior::s_behStack.size(); });
  EXPECT_TRUE(cycle(plain));
  c.disconnect();
  EXPECT_EQ(0u, depth); // the start event comes before the push
  EXPECT_EQ(std::vector<std::string>{"Plain::p - achieveGoal started"}, d_events);
}

// One scripted child: cap holds the value and then the spread, and success is what achieveGoal
// returns once the child is tried.
struct Child {
  std::string id;
  ConfidenceInterval cap;
  bool success;
};

// One slot with its children in the order they are added, and all that is observed after a single
// cycle.
struct SlotCase {
  char const* name;
  std::vector<Child> children;
  std::vector<std::string> runs;  // children whose achieveGoal was called, in order
  std::vector<std::string> order; // the slot after ranking
  std::vector<int> resets;        // per child, in the order of `children`
  bool result;
  std::string message; // the root's event that tells the outcome
};

// Children are sorted by value rounded to hundredths, highest first, with ties left in the order
// added. 0.299 and 0.301 both become 0.30 and stay put, while 0.304 becomes 0.30 and 0.305 becomes
// 0.31, so they swap. Values that are not a number go last. Trying stops at a child that is not
// capable: with a spread of NaN, a stands in front at 0.9 and b is never asked, although b alone
// would be capable.
TEST_F(EngineTest, SlotRunsTheFirstCapableChildThatSucceeds) {
  // These texts must match the engine's events letter for letter.
  std::string const ok = "Scripted::root: doCurrentStep: succes";
  std::string const notRan = "Scripted::root: no behavior ran succesfully";
  std::string const notCapable = "Scripted::root: no behavior is capable in slot 0-0";
  std::vector<SlotCase> cases = {
      {"first capable succeeds",
       {{"a", {0.6, 0}, true}, {"b", {0.4, 0.2}, true}},
       {"a"},
       {"a", "b"},
       {0, 1},
       true,
       ok},
      {"ranked by value",
       {{"a", {0.4, 0.2}, true}, {"b", {0.6, 0}, true}},
       {"b"},
       {"b", "a"},
       {1, 0},
       true,
       ok},
      {"falls back on failure",
       {{"a", {0.6, 0}, false}, {"b", {0.4, 0.2}, true}},
       {"a", "b"},
       {"a", "b"},
       {1, 0},
       true,
       ok},
      // Reset with the slot, the step's reset finds nothing left to do.
      {"none succeeds: slot and step reset",
       {{"a", {0.6, 0}, false}, {"b", {0.4, 0.2}, false}},
       {"a", "b"},
       {"a", "b"},
       {1, 1},
       false,
       notRan},
      {"not capable passed over",
       {{"a", {0.6, 0}, false}, {"b", {0.1, 0.2}, true}, {"c", {0.5, 0}, true}},
       {"a", "c"},
       {"a", "c", "b"},
       {1, 1, 0},
       true,
       ok},
      {"ranking by value alone",
       {{"a", {0.29, 0.5}, true}, {"b", {0.30, 0}, true}},
       {},
       {"b", "a"},
       {0, 0},
       false,
       notCapable},
      {"equal hundredths keep their order",
       {{"a", {0.299, 0.3}, true}, {"b", {0.301, 0.3}, true}},
       {"a"},
       {"a", "b"},
       {0, 1},
       true,
       ok},
      {"halves round away from zero",
       {{"a", {0.304, 0.3}, true}, {"b", {0.305, 0.3}, true}},
       {"b"},
       {"b", "a"},
       {1, 0},
       true,
       ok},
      {"value not a number ranks last, never runs",
       {{"a", {NaN, 0.5}, true}, {"b", {0.4, 0.2}, true}},
       {"b"},
       {"b", "a"},
       {1, 0},
       true,
       ok},
      {"spread not a number is not capable",
       {{"a", {0.9, NaN}, true}, {"b", {0.4, 0.2}, true}},
       {},
       {"a", "b"},
       {0, 0},
       false,
       notCapable},
      {"several not a number",
       {{"a", {NaN, 0.2}, true},
        {"b", {0.2, 0.2}, true},
        {"c", {NaN, 0.2}, true},
        {"d", {0.9, 0.2}, false},
        {"e", {0.5, 0.2}, true}},
       {"d", "e"},
       {"d", "e", "b", "a", "c"},
       {1, 1, 1, 1, 0},
       true,
       ok},
  };
  for (SlotCase const& c : cases) {
    SCOPED_TRACE(c.name);
    // A new root and new children for each case, since steps, choices and reset counts carry over
    // between cycles.
    rf<Scripted> root = make("root", {1});
    std::vector<rf<Scripted>> children;
    for (Child const& child : c.children) {
      children.push_back(leaf(child.id, child.cap, child.success));
      root->addToSlot(children.back(), 0, 0);
    }
    EXPECT_EQ(c.result, cycle(root));
    EXPECT_EQ(c.runs, d_runs);
    EXPECT_EQ(c.order, slotOrder(root, 0, 0));
    std::vector<int> resets;
    for (auto const& child : children)
      resets.push_back(child->d_resets);
    // A child that failed or was passed over is reset, the one that succeeded is not. Where the
    // slot gives up before running anything, no child is reset.
    EXPECT_EQ(c.resets, resets);
    EXPECT_NE(d_events.end(), std::find(d_events.begin(), d_events.end(), c.message));
    std::vector<std::string> chosen;
    // A failed cycle must leave no choice behind. The test also keeps back() away from an empty
    // list, as when no child was capable.
    if (c.result)
      chosen.push_back(c.runs.back());
    EXPECT_EQ(chosen, ids(root->d_lastChosen));
    // Step 0 counts as entered even when its slot failed.
    EXPECT_EQ(0, root->d_curStep);
  }
}

// The first cycle enters step 0 as the current step. From then on a cycle tries the step after the
// current one first, and the position moves when that succeeds.
TEST_F(EngineTest, StepsAdvanceThenRepeatWithTheirEvents) {
  rf<Scripted> root = make("root", {1, 1});
  rf<Scripted> a = leaf("a");
  rf<Scripted> b = leaf("b");
  root->addToSlot(a, 0, 0);
  root->addToSlot(b, 1, 0);

  std::vector<std::string> const start = {"Scripted::root - achieveGoal started"};
  std::vector<std::string> const success = {"Scripted::root - achieveGoal successfull",
                                            "[signal] Scripted::root - achieveGoal successfull"};
  // Puts the events of one cycle's steps between the start and the success that frame them.
  // Success appears twice because the fixture listens to two signals.
  auto expected = [&](std::vector<std::string> middle) {
    std::vector<std::string> all = start;
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), success.begin(), success.end());
    return all;
  };

  EXPECT_TRUE(cycle(root));
  EXPECT_EQ(
      expected({"Scripted::root - run current step (0) started", "Scripted::root: doCurrentStep: succes"}),
      d_events);
  EXPECT_EQ(std::vector<std::string>{"a"}, d_runs);
  EXPECT_DOUBLE_EQ(d_time, root->d_curStepStart);

  EXPECT_TRUE(cycle(root));
  EXPECT_EQ(expected({"Scripted::root - run next step (1) started", "Scripted::root: doNextStep: succes"}),
            d_events);
  EXPECT_EQ(std::vector<std::string>{"b"}, d_runs);
  EXPECT_EQ(1, root->d_curStep);
  EXPECT_DOUBLE_EQ(d_time, root->d_curStepStart);
  // Remembered because repeating a step must not restart its time, whereas entering one does.
  double stepStart = d_time;

  // The last step: no next step, so the current one runs again and keeps its start time.
  EXPECT_TRUE(cycle(root));
  EXPECT_EQ(
      expected({"Scripted::root - run next step (2) started", "Scripted::root: fail",
                "Scripted::root - run current step (1) started", "Scripted::root: doCurrentStep: succes"}),
      d_events);
  EXPECT_EQ(std::vector<std::string>{"b"}, d_runs);
  EXPECT_EQ(1, root->d_curStep);
  EXPECT_DOUBLE_EQ(stepStart, root->d_curStepStart);
}

// A step succeeds when all its slots do. Here b fills slot 0 of step 1 but c fails slot 1, so the
// step is given up, b is reset and a runs again in step 0.
TEST_F(EngineTest, FailedNextStepFallsBackAndForgetsItsChoices) {
  rf<Scripted> root = make("root", {1, 2});
  rf<Scripted> a = leaf("a");
  // Committed on purpose: if b stayed among the last choices, the next update would keep it and
  // the engine would rerun it instead of stepping.
  rf<Scripted> b = committed(leaf("b"));
  rf<Scripted> c = leaf("c", {0.5, 0.2}, false);
  root->addToSlot(a, 0, 0);
  root->addToSlot(b, 1, 0);
  root->addToSlot(c, 1, 1);

  EXPECT_TRUE(cycle(root));
  double stepStart = d_time;
  EXPECT_TRUE(cycle(root));
  EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), d_runs);
  EXPECT_EQ(0, root->d_curStep);
  EXPECT_DOUBLE_EQ(stepStart, root->d_curStepStart);
  EXPECT_EQ(1, b->d_resets);
  // b was chosen by the abandoned step and reset with it: it is no choice to keep.
  EXPECT_EQ(std::vector<std::string>{"a"}, ids(root->d_lastChosen));

  // With a as the sole choice and not committed, nothing is kept, so step 1 is tried all over
  // again.
  EXPECT_TRUE(cycle(root));
  EXPECT_FALSE(root->d_keepLastChosen);
  EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), d_runs);
}

TEST_F(EngineTest, StepsWithoutChildren) {
  // A current step whose slots are empty succeeds; a next step like it is never entered.
  rf<Scripted> root = make("root", {1, 2, 0});
  root->addToSlot(leaf("a"), 0, 0);
  EXPECT_TRUE(cycle(root));
  EXPECT_TRUE(cycle(root));
  EXPECT_EQ(0, root->d_curStep);
  EXPECT_EQ(std::vector<std::string>{"a"}, d_runs);

  // Here the empty slots belong to the first step, which is entered as the current one and
  // therefore succeeds without running a child.
  rf<Scripted> empty = make("empty", {2});
  EXPECT_TRUE(cycle(empty));
  rf<Scripted> noSlots = make("noSlots", {0});
  EXPECT_TRUE(cycle(noSlots));
}

// Both slots of step 0 are rerun although a alone is committed: one committed child keeps the
// whole set of choices and holds the root back from step 1.
TEST_F(EngineTest, CommittedChoiceIsRerun) {
  rf<Scripted> root = make("root", {2, 1});
  rf<Scripted> a = committed(leaf("a"));
  rf<Scripted> b = leaf("b");
  rf<Scripted> c = leaf("c");
  root->d_scicc = true;
  root->addToSlot(a, 0, 0);
  root->addToSlot(b, 0, 1);
  root->addToSlot(c, 1, 0);

  EXPECT_TRUE(cycle(root));
  // update ran before a was chosen, so the root cannot know of the commitment until the next
  // cycle.
  EXPECT_FALSE(root->d_committed);

  // Holding the old goal keeps its node alive, so a new goal cannot appear at the same address and
  // pass for the old one in the comparison.
  rf<StateNode> firstGoal = b->d_goal;
  EXPECT_TRUE(cycle(root));
  EXPECT_TRUE(root->d_keepLastChosen);
  EXPECT_TRUE(root->d_committed);
  EXPECT_EQ((std::vector<std::string>{
                "Scripted::root - achieveGoal started", "Scripted::root - run last chosen children started",
                "Scripted::root: doLastChosen: succes", "Scripted::root - achieveGoal successfull",
                "[signal] Scripted::root - achieveGoal successfull"}),
            d_events);
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), d_runs);
  EXPECT_NE(firstGoal, b->d_goal);
  EXPECT_EQ(0, root->d_curStep);

  // A failing kept child stops the rerun: later chosen children get their goal but do not run.
  a->d_success = false;
  rf<StateNode> secondGoal = b->d_goal;
  // A failed rerun fails the whole cycle. The engine neither falls back to a step nor resets the
  // children, and it keeps the choices for another attempt.
  EXPECT_FALSE(cycle(root));
  EXPECT_EQ(std::vector<std::string>{"a"}, d_runs);
  EXPECT_NE(secondGoal, b->d_goal);
  EXPECT_EQ("Scripted::root: doLastChosen: fail", d_events.back());
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), ids(root->d_lastChosen));
  EXPECT_EQ(0, a->d_resets + b->d_resets);

  // Once the child no longer commits, the parent steps again.
  a->d_forceCommitted = false;
  a->d_success = true;
  EXPECT_TRUE(cycle(root));
  EXPECT_EQ(std::vector<std::string>{"c"}, d_runs);
  EXPECT_EQ(1, root->d_curStep);
}

// Commitment has to climb two levels here: a commits, mid passes it on through d_scicc, and the
// root keeps mid because mid was placed with d_commit.
TEST_F(EngineTest, ResetReturnsTheSubtreeToUnstarted) {
  rf<Scripted> root = make("root", {1, 1});
  rf<Scripted> mid = make("mid", {1});
  rf<Scripted> a = committed(leaf("a"));
  mid->d_commit = true;
  mid->d_scicc = true;
  root->addToSlot(mid, 0, 0);
  root->addToSlot(leaf("b"), 1, 0);
  mid->addToSlot(a, 0, 0);
  EXPECT_TRUE(cycle(root));
  // The second cycle is needed because update reaches children through the last choices, which are
  // still empty in the first.
  EXPECT_TRUE(cycle(root));
  ASSERT_TRUE(root->d_keepLastChosen);
  ASSERT_TRUE(mid->d_committed);

  root->reset();
  for (Scripted* b : {root.get(), mid.get()}) {
    EXPECT_EQ(-1, b->d_curStep);
    EXPECT_TRUE(b->d_lastChosen.empty());
    EXPECT_FALSE(b->d_committed);
    EXPECT_FALSE(b->d_keepLastChosen);
    EXPECT_EQ(0, b->d_curStepStart);
  }
  EXPECT_EQ(1, a->d_resets);

  // Asked again before time moves on (no update): it starts over at step 0, even when a subclass
  // claims to keep a choice.
  root->d_keepLastChosen = true;
  d_events.clear();
  d_runs.clear();
  EXPECT_TRUE(root->Behavior::achieveGoal());
  EXPECT_EQ("Scripted::root - run current step (0) started", d_events.at(1));
  EXPECT_EQ((std::vector<std::string>{"mid", "a"}), d_runs);
}

// A line break at the end of the text adds no empty entry, so the size of the result is the number
// of lines written.
std::vector<std::string> lines(std::string const& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

// "...Behavior/<letters>.cc:<digits>": where in the behaviour engine's sources a line was added.
bool isBehaviorSourceLocation(std::string const& text) {
  // Searches from the end, so a directory of the same name earlier in the path does no harm. In
  // "x/Behavior/Foo.cc:12" the scan starts 9 characters on, at F, stops at the dot, skips the four
  // characters of ".cc:" and must reach the end of the text on the digits.
  std::size_t name = text.rfind("Behavior/");
  if (name == std::string::npos)
    return false;
  std::size_t i = name + 9;
  std::size_t letters = i;
  // The cast matters because isalpha is undefined for negative char values.
  while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
    ++i;
  if (i == letters || text.compare(i, 4, ".cc:") != 0)
    return false;
  i += 4;
  std::size_t digits = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
    ++i;
  return i > digits && i == text.size();
}

struct ThrowCase {
  char const* name;
  int cycles;       // the leaf throws in the last one
  bool viaNextStep; // the root is moving on to its next step then
};

// Each level adds one line where it runs the step and one in achieveGoal, so two levels give four
// lines after the message.
TEST_F(EngineTest, FrameworkExceptionGainsTwoLocationsPerLevel) {
  for (ThrowCase c : {ThrowCase{"current step", 1, false}, ThrowCase{"next step", 2, true}}) {
    SCOPED_TRACE(c.name);
    rf<Scripted> root = make("root", {1, 1});
    rf<Scripted> mid = make("mid", {1});
    rf<Scripted> thrower = leaf("thrower");
    // For the next step case a fills step 0 and mid moves to step 1, so that the exception arises
    // while the root is advancing.
    root->addToSlot(c.viaNextStep ? leaf("a") : mid, 0, 0);
    root->addToSlot(c.viaNextStep ? mid : leaf("b"), 1, 0);
    mid->addToSlot(thrower, 0, 0);
    // Takes the root through step 0 before the leaf is told to throw.
    if (c.viaNextStep)
      cycle(root);
    thrower->d_throw = true;
    try {
      cycle(root);
      ADD_FAILURE() << "no exception";
    } catch (NaltException* e) {
      std::vector<std::string> text = lines(e->what());
      // The exception is thrown by pointer, so the catcher owns it; its text is copied out before
      // it is deleted.
      delete e;
      // Must hold before the lines are indexed below.
      ASSERT_EQ(5u, text.size());
      EXPECT_EQ("boom thrower", text[0]);
      for (std::size_t i = 1; i < 5; ++i)
        EXPECT_TRUE(isBehaviorSourceLocation(text[i])) << text[i];
      // Innermost first: mid's step, mid's achieveGoal, root's step, root's achieveGoal.
      EXPECT_EQ(text[2], text[4]);
      EXPECT_NE(text[1], text[2]);
      EXPECT_EQ(c.viaNextStep, text[1] != text[3]);
    }
    EXPECT_TRUE(Behavior::s_behStack.empty());
    // No fallback to the current step after a next step threw.
    EXPECT_EQ("thrower", d_runs.back());
  }
}

// An exception of another type gets no locations added, but the running stack must be emptied on
// its way out all the same.
TEST_F(EngineTest, OtherExceptionsPassUnchangedAndUnwindTheStack) {
  rf<Scripted> thrower = leaf("thrower");
  thrower->d_throwRuntime = true;
  rf<Scripted> root = chain(thrower);
  try {
    cycle(root);
    ADD_FAILURE() << "no exception";
  } catch (std::runtime_error const& e) {
    EXPECT_STREQ("plain thrower", e.what());
  }
  EXPECT_TRUE(Behavior::s_behStack.empty());
}

// A choice not taken is reset every cycle; what lies below it and has not run since its last reset
// is left alone. A behaviour serving under two parents is still reset through either once it ran
// under the other, and outliving one parent does not reach back to it.
TEST_F(EngineTest, ResetsSkipOnlyWhatHasNotRunSinceTheLastReset) {
  rf<Scripted> root = make("root", {1});
  rf<Scripted> taken = leaf("taken", {0.9, 0.2});
  rf<Scripted> passed = make("passed", {1});
  rf<Scripted> below = leaf("below");
  root->addToSlot(taken, 0, 0);
  root->addToSlot(passed, 0, 0);
  passed->addToSlot(below, 0, 0);
  // Since passed is never chosen, it is reset in all three cycles. Its child is reached by the
  // first of these resets and left alone afterwards, as it has not run in between.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(cycle(root));
  EXPECT_EQ(3, passed->d_resets);
  EXPECT_EQ(1, below->d_resets);

  rf<Scripted> other = make("other", {1});
  other->addToSlot(below, 0, 0);
  // Running below under its other parent makes it due for a reset again, which the root's reset
  // must notice through passed.
  EXPECT_TRUE(cycle(other));
  EXPECT_EQ(std::vector<std::string>{"below"}, d_runs);
  root->reset();
  EXPECT_EQ(2, below->d_resets);
  EXPECT_EQ(4, passed->d_resets);
  // Nothing ran since: a second reset of the root has nothing to do below it.
  root->reset();
  EXPECT_EQ(2, below->d_resets);

  rf<Scripted> held = leaf("held");
  {
    // This parent resets held once and is destroyed at the end of the block, while held lives on
    // under other.
    rf<Scripted> gone = make("gone", {1});
    gone->addToSlot(held, 0, 0);
    gone->reset();
    other->addToSlot(held, 0, 0);
  }
  // Rates below under held, so that held is the one chosen and has run before the reset that
  // follows.
  below->d_cap = {0, 0.2};
  EXPECT_TRUE(cycle(other));
  EXPECT_EQ(std::vector<std::string>{"held"}, d_runs);
  other->reset();
  // One reset came through the destroyed parent and one through other, so losing the first parent
  // did not stop the second from reaching held.
  EXPECT_EQ(2, held->d_resets);
}

// Reset adds one location per level, unlike the two of achieveGoal: the message is followed by a
// line for mid and one for the root. Both come from the same place in the source and are therefore
// equal.
TEST_F(EngineTest, ResetAnnotatesOncePerLevel) {
  rf<Scripted> thrower = leaf("thrower");
  thrower->d_throwOnReset = true;
  rf<Scripted> root = chain(thrower);
  try {
    root->reset();
    ADD_FAILURE() << "no exception";
  } catch (NaltException* e) {
    std::vector<std::string> text = lines(e->what());
    delete e;
    ASSERT_EQ(3u, text.size());
    EXPECT_EQ(text[1], text[2]);
  }
}

// When a step starts, its behaviour is already on top of the stack, so the depth is 1 for root and
// 2 for mid. The leaf has no step tree and does not enter the engine, so it adds no entry.
TEST_F(EngineTest, RunningBehavioursAreOnTheStack) {
  rf<Scripted> root = chain(leaf("a"));
  std::vector<std::string> seen;
  sigc::connection c = Behavior::behavior_signal.connect([&](rf<BehaviorEvent> e) {
    if (e->d_message == " - run current step (0) started")
      seen.push_back(e->d_id + ":" + std::to_string(Behavior::s_behStack.size()) + ":" +
                     Behavior::s_behStack.back()->d_id);
  });
  EXPECT_TRUE(cycle(root));
  c.disconnect();
  EXPECT_EQ((std::vector<std::string>{"root:1:root", "mid:2:mid"}), seen);
}

} // namespace
