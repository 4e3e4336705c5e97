// The behaviour engine alone: one decision per cycle over a tree of trivial behaviours, a root whose
// one step has N slots, each holding a behaviour with one slot that holds a leaf (2N + 1 behaviours).
// The goals are made once, so what is measured is the engine's own work: events, the stack of running
// behaviours, ranking, refreshing and resetting. Three listener set-ups: none, the success listener
// the player connects, and every signal listened to (as a debugging tool would).
// "allocs" counts the heap allocations (malloc calls) per cycle.
#include "Behavior/PrimitiveBehavior.hh"
#include "Clock/Clock.hh"
#include "Conf/Conf.hh"

#include "support/TestClock.hh"

#include "support/CountingMalloc.hh"

#include <benchmark/benchmark.h>
#include <string>

namespace {

class Leaf : public nalt::PrimitiveBehavior {
public:
  explicit Leaf(std::string const& id) : PrimitiveBehavior("Leaf", id) {}
  nalt::rf<nalt::StateNode> getCurrentState() override { return nalt::rf<nalt::StateNode>(); }
  bool run() override { return true; }
};

/// A behaviour with one step of `slots` slots, each given the same goal made once.
class Inner : public nalt::Behavior {
public:
  Inner(std::string const& id, unsigned slots) : Behavior("Inner", id), d_out(new nalt::StateNode()) {
    d_out->addDisjunct()->addConjunct()->addVar("Speed", 0.5, 0.5);
    buildStepTree({slots});
  }
  nalt::rf<nalt::StateNode> generateGoal(unsigned, unsigned) override { return d_out; }
  nalt::rf<nalt::StateNode> getCurrentState() override { return nalt::rf<nalt::StateNode>(); }

private:
  nalt::rf<nalt::StateNode> d_out;
};

enum Listeners { NONE, SUCCESS, ALL };

struct Engine {
  explicit Engine(unsigned slots) {
    nalt::Singleton<nalt::Conf>::initialize();
    nalt::Singleton<nalt::Clock>::initialize<testsupport::TestClock>();
    d_root = new Inner("root", slots);
    for (unsigned s = 0; s < slots; ++s) {
      nalt::rf<nalt::Behavior> inner = new Inner("inner" + std::to_string(s), 1);
      inner->addToSlot(new Leaf("leaf" + std::to_string(s)), 0, 0);
      d_root->addToSlot(inner, 0, s);
    }
    d_goal = new nalt::StateNode();
  }

  ~Engine() {
    d_root->reset();
    d_root = nullptr;
    nalt::Singleton<nalt::Clock>::destroy();
    nalt::Singleton<nalt::Conf>::destroy();
  }

  // Not inlined, so a profiler can count the instructions of a decision alone.
  [[gnu::noinline]] bool decide() {
    d_time += 0.02;
    static_cast<testsupport::TestClock&>(nalt::Singleton<nalt::Clock>::getInstance()).setTime(d_time);
    nalt::Behavior::s_actionCommandBehaviors.clear();
    d_root->update();
    d_root->setGoal(d_goal);
    return d_root->achieveGoal();
  }

  nalt::rf<nalt::Behavior> d_root;
  nalt::rf<nalt::StateNode> d_goal;
  double d_time = 0;
};

void runEngine(benchmark::State& state, Listeners listeners) {
  Engine engine(static_cast<unsigned>(state.range(0)));
  std::size_t successes = 0;
  std::size_t texts = 0;
  sigc::connection success;
  sigc::connection progress;
  if (listeners != NONE)
    success = nalt::Behavior::achieveGoal_success_signal.connect(
        [&](nalt::rf<nalt::AchieveGoalSuccessEvent> const& e) { successes += e->d_id.size(); });
  if (listeners == ALL)
    progress = nalt::Behavior::behavior_signal.connect(
        [&](nalt::rf<nalt::BehaviorEvent> const& e) { texts += e->toString().size(); });
  std::size_t allocations = 0;
  for (auto _ : state) {
    std::size_t before = testsupport::s_mallocCalls;
    benchmark::DoNotOptimize(engine.decide());
    allocations += testsupport::s_mallocCalls - before;
  }
  success.disconnect();
  progress.disconnect();
  benchmark::DoNotOptimize(successes + texts);
  state.counters["behaviours"] = double(2 * state.range(0) + 1);
  state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

void BM_Engine(benchmark::State& state) {
  runEngine(state, NONE);
}
BENCHMARK(BM_Engine)->Arg(1)->Arg(8)->Arg(22);

void BM_EngineSuccessListened(benchmark::State& state) {
  runEngine(state, SUCCESS);
}
BENCHMARK(BM_EngineSuccessListened)->Arg(22);

void BM_EngineAllListened(benchmark::State& state) {
  runEngine(state, ALL);
}
BENCHMARK(BM_EngineAllListened)->Arg(22);

} // namespace
