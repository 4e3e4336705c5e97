// The pass's capability on a full field (ten team-mates and eleven opponents alive): the full scan of
// its fan (40 directions, each rated against all 21 other players), the remembered pass (one
// direction rated again) and the approach goal with its choice of kick; the reflex kick's capability
// (its one pass rated) on the same field. "allocs" counts the heap allocations (malloc calls) per
// cycle.
#include "Behavior/Kick/Kick.hh"
#include "Behavior/Pass/Pass.hh"
#include "Behavior/ReflexKick/ReflexKick.hh"

#include "support/BenchScene.hh"
#include "support/CountingMalloc.hh"

#include <benchmark/benchmark.h>

namespace {

/// A record at the field point global, seen by the agent at (-0.3, 0) facing +x.
void place(nalt::DynamicObjectInfo& record, Eigen::Vector3d const& global) {
  benchsupport::place(record, global);
  Eigen::VectorXd mu = Eigen::VectorXd::Zero(6);
  mu.head<3>() = Eigen::Vector3d(-global.y(), global.x() + 0.3, global.z());
  record.localDistribution->init(mu, Eigen::MatrixXd::Identity(6, 6));
}

/// Shirt 2 with the shipped body and the built-in configuration (the pass and its kick with their
/// defaults), the ball at the centre 0.3 m ahead of the agent, the other 21 players spread over
/// the field.
struct FullField {
  FullField() {
    nalt::Localizer& localizer = scene.localizer();
    place(*localizer.getBall(), {0, 0, 0});
    // Team-mates 1 and 3 to 11, then opponents 1 to 11 (the agent is team-mate 2).
    static double const mates[][2] = {{-14, 0},    {-6, 4},     {-6, -4}, {-2, 6}, {-2, -6},
                                      {-0.8, 4.3}, {0.5, -4.4}, {6, 1.5}, {8, -2}, {10, 5}};
    static double const opponents[][2] = {{14, 0}, {9, 2.5}, {9, -3}, {5, 6},   {5, -7}, {2, -1.5},
                                          {-4, 8}, {-5, -8}, {12, 7}, {11, -6}, {7, 0}};
    std::size_t m = 0, o = 0;
    for (auto const& player : localizer.getPlayers()) {
      if (player->isMe)
        continue;
      double const* at = player->isOpponent ? opponents[o++] : mates[m++];
      place(*player, {at[0], at[1], 0});
    }
    pass = new vorn::Pass("pass", "bench");
    pass->addToSlot(new vorn::Kick("kick", "bench"), 1, 0);
  }

  benchsupport::BenchScene scene{2};
  nalt::rf<vorn::Pass> pass;
  nalt::rf<nalt::StateNode> none = new nalt::StateNode();
};

void BM_PassScan(benchmark::State& state) {
  FullField field;
  std::size_t allocations = 0;
  for (auto _ : state) {
    // Forgetting the remembered pass makes every cycle scan the whole fan.
    field.pass->reset();
    std::size_t before = testsupport::s_mallocCalls;
    benchmark::DoNotOptimize(field.pass->getCapability(field.none, field.none));
    allocations += testsupport::s_mallocCalls - before;
  }
  if (field.pass->getMaxScoreIndex() == -1)
    state.SkipWithError("the scene gives no pass");
  state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PassScan);

void BM_PassRemembered(benchmark::State& state) {
  FullField field;
  field.pass->getCapability(field.none, field.none);
  if (!field.pass->isPassRemembered())
    state.SkipWithError("the pass is not remembered");
  std::size_t allocations = 0;
  for (auto _ : state) {
    std::size_t before = testsupport::s_mallocCalls;
    benchmark::DoNotOptimize(field.pass->getCapability(field.none, field.none));
    allocations += testsupport::s_mallocCalls - before;
  }
  state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PassRemembered);

void BM_PassApproachGoal(benchmark::State& state) {
  FullField field;
  field.pass->getCapability(field.none, field.none);
  field.pass->generateGoal(0, 0);
  std::size_t allocations = 0;
  for (auto _ : state) {
    std::size_t before = testsupport::s_mallocCalls;
    benchmark::DoNotOptimize(field.pass->generateGoal(0, 0).get());
    allocations += testsupport::s_mallocCalls - before;
  }
  state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PassApproachGoal);

/// The capability of a behaviour on the full field, its update run once first.
void capabilityOf(benchmark::State& state, FullField& field, nalt::rf<nalt::Behavior> const& behavior) {
  behavior->update();
  std::size_t allocations = 0;
  for (auto _ : state) {
    std::size_t before = testsupport::s_mallocCalls;
    benchmark::DoNotOptimize(behavior->getCapability(field.none, field.none));
    allocations += testsupport::s_mallocCalls - before;
  }
  state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

void BM_ReflexKickCapability(benchmark::State& state) {
  FullField field;
  nalt::rf<nalt::Behavior> reflex = new nalt::ReflexKick("reflex", "bench");
  reflex->addToSlot(new vorn::Kick("kick", "bench"), 0, 0);
  capabilityOf(state, field, reflex);
}
BENCHMARK(BM_ReflexKickCapability);

} // namespace
