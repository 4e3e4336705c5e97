/*
 * Supplies small behaviours that record what happens to them, and a fixture that builds and
 * removes the singletons they need. A factory must exist before registerTestBehaviors; trees
 * created afterwards can name these types. Building and running such trees fills two process-wide
 * logs, which tests read to check order.
 */
#include "support/TestBehaviors.hh"

#include "BehaviorFactory/BehaviorFactory.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "Clock/Clock.hh"
#include "Conf/Conf.hh"
#include "PlayerClass/PlayerClass.hh"
#include "support/TestClock.hh"
#include "support/TestData.hh"

namespace testsupport {

// Shared by all tests of the process. TreeFixture clears both logs in SetUp; code that registers
// the behaviours without the fixture has to clear them itself.
std::vector<std::string> s_constructedLog;
std::vector<std::string> s_runLog;

namespace {

class Logged : public nalt::Behavior {
public:
  Logged(std::string const& type, std::string const& id, std::string const& tree)
      : Behavior(type, id, tree) {}
  Logged(std::string const& type, std::string const& id) : Behavior(type, id) {}

  void constructed() override { s_constructedLog.push_back(d_id); }
};

class Pair : public Logged {
public:
  // Each number is the slot count of one step: {2} is one step with two slots, while {1, 1} in
  // Steps is two steps with one slot each.
  Pair(std::string const& id, std::string const& tree) : Logged("Pair", id, tree) { buildStepTree({2}); }
};

class Steps : public Logged {
public:
  Steps(std::string const& id, std::string const& tree) : Logged("Steps", id, tree) { buildStepTree({1, 1}); }
};

class Leaf : public Logged {
public:
  // Read once at construction; a missing parameter counts as 1, and any value but 0 means success.
  Leaf(std::string const& id, std::string const& tree)
      : Logged("Leaf", id, tree), d_ok(getConfParam<int>("/ok", 1) != 0) {}

  bool achieveGoal() override {
    // Logged before the result is returned, so failing leaves appear too.
    s_runLog.push_back(d_id);
    return d_ok;
  }

private:
  bool d_ok;
};

class Plain : public Logged {
public:
  Plain(std::string const& id, std::string const&) : Logged("Plain", id) {}

  bool achieveGoal() override {
    s_runLog.push_back(d_id);
    return true;
  }
};

nalt::rf<nalt::Behavior> createNothing(std::string const&, std::string const&) {
  return nalt::rf<nalt::Behavior>();
}

} // namespace

void registerTestBehaviors() {
  nalt::BehaviorFactory& factory = nalt::SBehaviorFactory::getInstance();
  factory.registerCreator("Pair", &nalt::createBehavior<Pair>);
  factory.registerCreator("Steps", &nalt::createBehavior<Steps>);
  factory.registerCreator("Leaf", &nalt::createBehavior<Leaf>);
  factory.registerCreator("Plain", &nalt::createBehavior<Plain>);
  factory.registerCreator("Empty", &createNothing);
}

bool runDecision(nalt::rf<nalt::Behavior> const& root) {
  // The update comes first, so the decision is made on refreshed state.
  root->update();
  root->setGoal(new nalt::StateNode());
  return root->achieveGoal();
}

void TreeFixture::SetUp() {
  nalt::Singleton<nalt::Conf>::initialize();
  nalt::Singleton<nalt::Clock>::initialize<TestClock>();
  nalt::Singleton<nalt::BehaviorFactory>::initialize();
  registerTestBehaviors();
  s_constructedLog.clear();
  s_runLog.clear();
}

// Trees and player classes live in static containers that outlast a test, so they are emptied
// here, before the factory, clock and configuration go.
void TreeFixture::TearDown() {
  nalt::PlayerClass::s_playerClasses.clear();
  nalt::BehaviorTree::s_behaviorTrees.clear();
  nalt::Singleton<nalt::BehaviorFactory>::destroy();
  nalt::Singleton<nalt::Clock>::destroy();
  nalt::Singleton<nalt::Conf>::destroy();
}

void TreeFixture::load(std::string const& name) {
  nalt::Singleton<nalt::Conf>::getInstance().parseConf(dataPath("trees/" + name));
}

} // namespace testsupport
