// One whole player cycle on recorded server messages, as the main loop runs it: the byte-by-byte
// parse, the Cochlea, the clock, the WorldModel, the AgentModel, the Kalman localiser and the
// player's think with the team's trees (beaming, holding the formation through the foot-locus gait,
// broadcasting and, on the goalkeeper, assigning roles), the effector messages queued. "allocs"
// counts the heap allocations (malloc calls) per cycle, "think_allocs" those of think alone.
#include "AgentModel/AgentModel.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Conf/Conf.hh"
#include "Localizer/Localizer.hh"
#include "PortableParser/PortableParser.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "VornAgent/VornAgent.hh"

#include "support/CountingMalloc.hh"
#include "support/SilentPlayer.hh"
#include "support/TestData.hh"

#include <benchmark/benchmark.h>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The server link without a server: what a cycle queues is dropped instead of sent.
class Unconnected : public nalt::AgentSocketComm {
public:
  void drop() { d_outputQueue.clear(); }
};

struct Player {
  explicit Player(unsigned unum) {
    nalt::SConf::initialize();
    nalt::SConf::getInstance().parseConf(testsupport::dataPath("teamplay/team.xml"));
    testsupport::startSilentPlayer(unum, "TeamA");
    nalt::SAgentSocketComm::initialize<Unconnected>();
    nalt::SBehaviorFactory::initialize();
    nalt::SCerebellum::initialize();
    d_agent = std::make_unique<vorn::VornAgent>("TeamA", "", "127.0.0.1", 3100, unum);
    // Start-up and the console lines of the first cycles are not what is measured.
    std::ostringstream quiet;
    std::streambuf* out = std::cout.rdbuf(quiet.rdbuf());
    d_agent->init();
    nalt::Singleton<nalt::Localizer>::getInstance().init();
    // Where the recorded player was beamed to.
    nalt::Singleton<nalt::Localizer>::getInstance().onBeam(new nalt::BeamEvent(Eigen::Vector3d(-10, 0, 0)));
    std::cout.rdbuf(out);
  }

  void cycle(std::string const& message) {
    testsupport::perceive(d_parser, message);
    nalt::Singleton<nalt::Localizer>::getInstance().update();
    nalt::SAgentModel::getInstance().predict();
    std::size_t before = testsupport::s_mallocCalls;
    d_agent->think();
    d_thinkAllocations += testsupport::s_mallocCalls - before;
    static_cast<Unconnected&>(nalt::SAgentSocketComm::getInstance()).drop();
  }

  nalt::PortableParser d_parser;
  std::unique_ptr<vorn::VornAgent> d_agent;
  std::size_t d_thinkAllocations = 0;
};

void run(benchmark::State& state, unsigned unum) {
  std::vector<std::string> const messages = testsupport::recordedPerceptions();
  Player player(unum);
  // Once through, so that every container has grown to its size.
  for (std::string const& message : messages)
    player.cycle(message);
  std::size_t next = 0;
  std::size_t allocations = 0;
  player.d_thinkAllocations = 0;
  for (auto _ : state) {
    std::size_t before = testsupport::s_mallocCalls;
    player.cycle(messages[next]);
    allocations += testsupport::s_mallocCalls - before;
    next = (next + 1) % messages.size();
  }
  state.SetLabel(std::to_string(messages.size()) + " messages");
  state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
  state.counters["think_allocs"] =
      benchmark::Counter(double(player.d_thinkAllocations), benchmark::Counter::kAvgIterations);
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
