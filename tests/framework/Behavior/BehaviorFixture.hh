#ifndef TESTS_FRAMEWORK_BEHAVIOR_BEHAVIORFIXTURE_HH
#define TESTS_FRAMEWORK_BEHAVIOR_BEHAVIORFIXTURE_HH

#include "Behavior/Behavior.hh"
#include "Clock/Clock.hh"
#include "Conf/Conf.hh"
#include "NaltException/NaltException.hh"
#include "support/TestClock.hh"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace behaviortest {

/// A behaviour whose capability and success the test scripts. Without a step tree it succeeds or
/// fails (or throws) as told; with one it runs the engine.
class Scripted : public nalt::Behavior {
public:
  Scripted(std::string const& id, std::vector<unsigned> const& slotsPerStep, std::vector<std::string>* runs)
      : Behavior("Scripted", id), d_runs(runs) {
    if (!slotsPerStep.empty())
      buildStepTree(slotsPerStep);
  }

  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) override {
    return d_cap;
  }

  bool achieveGoal() override {
    d_runs->push_back(d_id);
    if (d_throw)
      throw new nalt::NaltException("boom " + d_id);
    if (d_throwRuntime)
      throw std::runtime_error("plain " + d_id);
    return d_tree ? Behavior::achieveGoal() : d_success;
  }

  void reset() override {
    ++d_resets;
    if (d_throwOnReset)
      throw new nalt::NaltException("reset " + d_id);
    Behavior::reset();
  }

  void update() override {
    ++d_updates;
    Behavior::update();
    if (d_forceCommitted)
      d_committed = true;
  }

  nalt::ConfidenceInterval d_cap{0.5, 0.2};
  bool d_success = true;
  bool d_throw = false;
  bool d_throwRuntime = false;
  bool d_throwOnReset = false;
  bool d_forceCommitted = false;
  int d_resets = 0;
  int d_updates = 0;

private:
  std::vector<std::string>* d_runs;
};

/// Installs a configuration and a clock, records every published event and every run.
class BehaviorFixture : public ::testing::Test {
protected:
  void SetUp() override {
    nalt::Singleton<nalt::Conf>::initialize();
    nalt::Singleton<nalt::Clock>::initialize<testsupport::TestClock>();
    d_progress = nalt::Behavior::behavior_signal.connect(
        [this](nalt::rf<nalt::BehaviorEvent> e) { d_events.push_back(e->toString()); });
    d_success =
        nalt::Behavior::achieveGoal_success_signal.connect([this](nalt::rf<nalt::AchieveGoalSuccessEvent> e) {
          d_events.push_back("[signal] " + e->toString());
        });
  }

  void TearDown() override {
    d_progress.disconnect();
    d_success.disconnect();
    EXPECT_TRUE(nalt::Behavior::s_behStack.empty());
    nalt::Behavior::s_behStack.clear();
    nalt::Singleton<nalt::Clock>::destroy();
    nalt::Singleton<nalt::Conf>::destroy();
  }

  void setTime(double time) {
    static_cast<testsupport::TestClock&>(nalt::Singleton<nalt::Clock>::getInstance()).setTime(time);
  }

  nalt::rf<Scripted> make(std::string const& id, std::vector<unsigned> const& slotsPerStep = {}) {
    return new Scripted(id, slotsPerStep, &d_runs);
  }

  nalt::rf<Scripted> leaf(std::string const& id, nalt::ConfidenceInterval cap = {0.5, 0.2},
                          bool success = true) {
    nalt::rf<Scripted> b = make(id);
    b->d_cap = cap;
    b->d_success = success;
    return b;
  }

  /// Placed with commit and committed on every update.
  static nalt::rf<Scripted> committed(nalt::rf<Scripted> const& b) {
    b->d_commit = true;
    b->d_forceCommitted = true;
    return b;
  }

  /// One decision as the agent makes it: a new time, update, an empty goal, achieveGoal (the root
  /// itself is not logged as a run).
  bool cycle(nalt::rf<nalt::Behavior> const& root) {
    setTime(d_time += 0.02);
    d_events.clear();
    d_runs.clear();
    root->update();
    root->setGoal(new nalt::StateNode());
    return root->Behavior::achieveGoal();
  }

  static std::vector<std::string> ids(std::vector<nalt::rf<nalt::Behavior>> const& behaviors) {
    std::vector<std::string> out;
    for (auto const& b : behaviors)
      out.push_back(b->d_id);
    return out;
  }

  /// Ids of the children of slot `slot` of step `step`, in their current order.
  static std::vector<std::string> slotOrder(nalt::rf<nalt::Behavior> const& parent, unsigned step,
                                            unsigned slot) {
    std::vector<std::string> out;
    for (auto const& node : *parent->d_tree->getChild(step)->getChild(slot))
      out.push_back(nalt::rf_cast<nalt::BehaviorNode>(node)->d_behavior->d_id);
    return out;
  }

  double d_time = 10;
  std::vector<std::string> d_events;
  std::vector<std::string> d_runs;
  sigc::connection d_progress;
  sigc::connection d_success;
};

} // namespace behaviortest

#endif
