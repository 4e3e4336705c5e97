// One decision of each ball skill on a full field (ten team-mates and eleven opponents alive, an
// opponent holding the rolling ball): its update, its capability and its goal, as the behaviour engine
// asks for them every cycle. "allocs" counts the heap allocations (malloc calls) per cycle.
#include "Behavior/Attack/Attack.hh"
#include "Behavior/Block/Block.hh"
#include "Behavior/ClearGoal/ClearGoal.hh"
#include "Behavior/Dive/Dive.hh"
#include "Behavior/Dribble/Dribble.hh"
#include "Behavior/DribbleOpponent/DribbleOpponent.hh"
#include "Behavior/InterceptBall/InterceptBall.hh"
#include "Behavior/Keeper/Keeper.hh"
#include "Util/Util.hh"

#include "support/BenchScene.hh"
#include "support/CountingMalloc.hh"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

/// Shirt 1 (the keeper, so the dive decides without its warning) with the shipped body and the
/// built-in configuration; the ball rolls past just in front of it.
struct FullField {
  FullField() {
    nalt::Localizer& localizer = scene.localizer();
    for (auto const& landmark : localizer.getLandmarks())
      landmark->localDistribution->init(landmark->globalDistribution->getMu(),
                                        landmark->globalDistribution->getSigma());
    benchsupport::place(*localizer.getBall(), {0.3, 1.5, 0}, {0, -3, 0});
    scene.spreadPlayers({-4, 0.5}, {1.3, 1.1}, {0.6, -0.8});
    // Where the agent thinks it stands on the field: in our penalty area, so the dive weighs the path.
    Eigen::VectorXd me = Eigen::VectorXd::Zero(6);
    me(0) = -14;
    localizer.getMe()->globalDistribution->init(me, Eigen::MatrixXd::Identity(6, 6));
    nalt::rf<nalt::PlayerInfo> holder = localizer.getOpponents()[4];
    benchsupport::place(*holder, {0.3, 1.8, 0});
    vorn::Util::s_possessor = holder;
  }

  benchsupport::BenchScene scene{1};
  nalt::rf<nalt::StateNode> none = new nalt::StateNode();
};

/// Sends standard output to /dev/null while it lives (the dive reports each path it measures).
class Muted {
public:
  Muted() : d_saved(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      close(null);
    }
  }
  ~Muted() {
    std::fflush(stdout);
    if (d_saved >= 0) {
      dup2(d_saved, STDOUT_FILENO);
      close(d_saved);
    }
  }

private:
  int d_saved;
};

template <class Skill>
void BM_Decision(benchmark::State& state) {
  FullField field;
  nalt::rf<Skill> skill = new Skill("skill", "bench");
  std::size_t allocations = 0;
  Muted muted;
  for (auto _ : state) {
    std::size_t before = testsupport::s_mallocCalls;
    skill->update();
    benchmark::DoNotOptimize(skill->getCapability(field.none, field.none));
    benchmark::DoNotOptimize(skill->generateGoal(0, 0).get());
    allocations += testsupport::s_mallocCalls - before;
  }
  state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK_TEMPLATE(BM_Decision, vorn::Block);
BENCHMARK_TEMPLATE(BM_Decision, vorn::Keeper);
BENCHMARK_TEMPLATE(BM_Decision, vorn::Dive);
BENCHMARK_TEMPLATE(BM_Decision, vorn::InterceptBall);
BENCHMARK_TEMPLATE(BM_Decision, vorn::ClearGoal);
BENCHMARK_TEMPLATE(BM_Decision, vorn::Attack);
BENCHMARK_TEMPLATE(BM_Decision, vorn::Dribble);
BENCHMARK_TEMPLATE(BM_Decision, vorn::DribbleOpponent);

} // namespace
