// The engine makes its event records only for listeners and hands the success listeners a record
// again while nobody keeps it: what listeners see, and the decisions, must not depend on that.
#include "BehaviorFixture.hh"

#include <algorithm>
#include <cmath>

using namespace nalt;
using behaviortest::BehaviorFixture;
using behaviortest::Scripted;

namespace {

class ListenerTest : public BehaviorFixture {
protected:
  /// root (two steps) over mid over a leaf, and a failing and a succeeding leaf in the second step.
  rf<Scripted> tree() {
    rf<Scripted> root = make("root", {1, 1});
    rf<Scripted> mid = make("mid", {1});
    root->addToSlot(mid, 0, 0);
    mid->addToSlot(leaf("a"), 0, 0);
    root->addToSlot(leaf("b", {0.6, 0.2}, false), 1, 0);
    root->addToSlot(leaf("c"), 1, 0);
    return root;
  }

  /// Results, runs, steps and choices of four decisions.
  std::vector<std::string> decisions(rf<Scripted> const& root) {
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i) {
      bool result = cycle(root);
      std::string line = std::to_string(result) + " " + std::to_string(root->d_curStep) + ":";
      for (std::string const& run : d_runs)
        line += " " + run;
      line += " /";
      for (std::string const& id : ids(root->d_lastChosen))
        line += " " + id;
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(ListenerTest, DecisionsAreTheSameWithoutListeners) {
  std::vector<std::string> heard = decisions(tree());
  EXPECT_FALSE(d_events.empty());
  d_progress.disconnect();
  d_success.disconnect();
  EXPECT_EQ(heard, decisions(tree()));
  EXPECT_TRUE(d_events.empty());
}

TEST_F(ListenerTest, SuccessRecordsAreNeverChangedUnderAListener) {
  rf<Scripted> root = make("root", {1});
  root->addToSlot(leaf("a"), 0, 0);
  std::vector<rf<AchieveGoalSuccessEvent>> kept;
  std::vector<rf<BehaviorEvent>> progress;
  bool keep = true;
  sigc::connection keeper = Behavior::achieveGoal_success_signal.connect([&](rf<AchieveGoalSuccessEvent> e) {
    if (keep)
      kept.push_back(e);
    else
      e->d_id = "scribbled"; // a listener that writes to a record it does not keep
  });
  sigc::connection watcher = Behavior::behavior_signal.connect([&](rf<BehaviorEvent> const& e) {
    if (keep && e->d_message == " - achieveGoal successfull")
      progress.push_back(e);
  });

  cycle(root);
  cycle(root);
  ASSERT_EQ(2u, kept.size());
  ASSERT_EQ(2u, progress.size());
  EXPECT_NE(kept[0], kept[1]);
  // Each success has one record per signal.
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_NE(progress[i].get(), kept[i].get());

  keep = false;
  for (int i = 0; i < 3; ++i) {
    cycle(root);
    // The fixture's listener, connected first, hears the record before it is scribbled on.
    EXPECT_EQ("[signal] Scripted::root - achieveGoal successfull", d_events.back());
  }
  for (rf<AchieveGoalSuccessEvent> const& e : kept)
    EXPECT_EQ("Scripted::root - achieveGoal successfull", e->toString());
  keeper.disconnect();
  watcher.disconnect();
}

TEST_F(ListenerTest, ListenersChangedDuringAnEmissionTakeEffectAfterIt) {
  rf<Scripted> root = make("root", {1});
  rf<Scripted> mid = make("mid", {1});
  root->addToSlot(mid, 0, 0);
  mid->addToSlot(leaf("a"), 0, 0);
  std::vector<std::string> calls;
  sigc::connection late, dropped, blocked;
  sigc::connection first = Behavior::achieveGoal_success_signal.connect([&](rf<AchieveGoalSuccessEvent> e) {
    calls.push_back("first " + e->d_id);
    if (!late.connected())
      late = Behavior::achieveGoal_success_signal.connect(
          [&](rf<AchieveGoalSuccessEvent> e2) { calls.push_back("late " + e2->d_id); });
    dropped.disconnect();
  });
  dropped = Behavior::achieveGoal_success_signal.connect(
      [&](rf<AchieveGoalSuccessEvent> e) { calls.push_back("dropped " + e->d_id); });
  blocked = Behavior::achieveGoal_success_signal.connect(
      [&](rf<AchieveGoalSuccessEvent> e) { calls.push_back("blocked " + e->d_id); });
  blocked.block();
  int progressLate = 0;
  sigc::connection progressLateConnection;
  sigc::connection progressFirst = Behavior::behavior_signal.connect([&](rf<BehaviorEvent>) {
    if (!progressLateConnection.connected())
      progressLateConnection = Behavior::behavior_signal.connect([&](rf<BehaviorEvent>) { ++progressLate; });
  });

  EXPECT_TRUE(cycle(root));
  // mid succeeds first, then root; the listener connected during mid's emission hears root's.
  EXPECT_EQ((std::vector<std::string>{"first mid", "first root", "late root"}), calls);
  // The listener connected during root's start event hears every later event of the cycle.
  long heard = std::count_if(d_events.begin(), d_events.end(),
                             [](std::string const& e) { return e.compare(0, 8, "[signal]") != 0; });
  EXPECT_EQ(heard - 1, progressLate);
  for (sigc::connection* c : {&first, &late, &blocked, &progressFirst, &progressLateConnection})
    c->disconnect();
}

TEST_F(ListenerTest, LargeSlotsRankStably) {
  for (unsigned size : {5u, 16u, 17u, 33u, 40u}) {
    SCOPED_TRACE(size);
    rf<Scripted> root = make("root", {1});
    std::vector<std::pair<double, std::string>> children;
    for (unsigned i = 0; i < size; ++i) {
      // Few distinct ranks, with values that differ below a hundredth.
      double value = 0.5 + 0.1 * ((i * 7) % 4) + 0.001 * (i % 3);
      children.emplace_back(value, "c" + std::to_string(i));
      root->addToSlot(leaf(children.back().second, {value, 0.2}), 0, 0);
    }
    EXPECT_TRUE(cycle(root));
    std::stable_sort(children.begin(), children.end(), [](auto const& a, auto const& b) {
      return std::round(100 * a.first) > std::round(100 * b.first);
    });
    std::vector<std::string> expected;
    for (auto const& child : children)
      expected.push_back(child.second);
    EXPECT_EQ(expected, slotOrder(root, 0, 0));
  }
}

} // namespace
