// One whole player cycle on recorded server messages, as the main loop runs it: the whole-message
// parse, the Cochlea, the clock, the WorldModel, the AgentModel, the Kalman localiser and the
// player's think with the team's trees (beaming, holding the formation through the foot-locus gait,
// broadcasting and, on the goalkeeper, assigning roles), the effector messages queued. "allocs"
// counts the heap allocations (malloc calls) per cycle, "think_allocs" those of think alone.
#include "support/TestData.hh"
#include "support/ThinkingPlayer.hh"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

// After the system's headers, whose declarations of malloc it replaces.
#include "support/CountingMalloc.hh"

namespace {

void run(benchmark::State& state, unsigned unum) {
  std::vector<std::string> const messages = testsupport::recordedPerceptions();
  testsupport::ThinkingPlayer player(unum);
  // Once through, so that every container has grown to its size.
  for (std::string const& message : messages)
    player.cycle(message);
  std::size_t next = 0;
  std::size_t allocations = 0;
  std::size_t thinkAllocations = 0;
  for (auto _ : state) {
    std::size_t before = testsupport::s_mallocCalls;
    player.perceive(messages[next]);
    std::size_t beforeThink = testsupport::s_mallocCalls;
    player.think();
    thinkAllocations += testsupport::s_mallocCalls - beforeThink;
    allocations += testsupport::s_mallocCalls - before;
    next = (next + 1) % messages.size();
  }
  state.SetLabel(std::to_string(messages.size()) + " messages");
  state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
  state.counters["think_allocs"] =
      benchmark::Counter(double(thinkAllocations), benchmark::Counter::kAvgIterations);
}

void BM_ThinkFieldPlayer(benchmark::State& state) {
  run(state, 2);
}
BENCHMARK(BM_ThinkFieldPlayer);

void BM_ThinkGoalkeeper(benchmark::State& state) {
  run(state, 1);
}
BENCHMARK(BM_ThinkGoalkeeper);

} // namespace
