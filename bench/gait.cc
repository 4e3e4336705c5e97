// One cycle of the gaits as the gait behaviour drives them, on the shipped body: the foot-locus gait
// walking (curving, so every step turns and steps sideways), approaching the ball to kick it and
// standing, the sine gait, and the gait behaviour turning a Walk goal into the walk. Every tenth cycle
// of the foot-locus gait plans a step (for a kick: chooses the kick and bends the approach around the
// ball and the goal posts). "allocs" counts the heap allocations (malloc calls) per cycle.
#include "AgentModel/AgentModel.hh"
#include "Behavior/PrimitiveBehavior/GaitGeneratorBehavior/GaitGeneratorBehavior.hh"
#include "Clock/Clock.hh"
#include "GaitGenerator/IKLocusGaitGenerator.hh"
#include "GaitGenerator/SimpleSineGaitGenerator.hh"
#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"

#include "support/BenchScene.hh"
#include "support/CountingMalloc.hh"
#include "support/TestData.hh"

#include <benchmark/benchmark.h>
#include <iostream>
#include <string>

namespace {

/// The server's clock as the gait sees it: 0.02 s per cycle.
class CycleClock : public nalt::Clock {
public:
  void update() override {
    d_dt = 0.02;
    d_time += d_dt;
  }
};

std::string configuration() {
  return "<conf xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" +
         testsupport::dataPath("../../conf/agentmodel.xml") +
         "\"/><gaitgenerator type=\"iklocus\" id=\"g\"/><kicks>"
         "<kick id=\"right\"><swingfoot>right</swingfoot><kickdir x=\"0\" y=\"1\"/>"
         "<requiredpos x=\"-0.055\" y=\"-0.15\"/><stancefootmin x=\"-0.2\" y=\"-0.3\"/>"
         "<stancefootmax x=\"-0.1\" y=\"-0.1\"/></kick>"
         "<kick id=\"left\"><swingfoot>left</swingfoot><kickdir x=\"0\" y=\"1\"/>"
         "<requiredpos x=\"0.055\" y=\"-0.15\"/><stancefootmin x=\"0.1\" y=\"-0.3\"/>"
         "<stancefootmax x=\"0.2\" y=\"-0.1\"/></kick>"
         "<kick id=\"side\"><swingfoot>left</swingfoot><kickdir x=\"1\" y=\"0\"/>"
         "<requiredpos x=\"-0.1\" y=\"-0.1\"/></kick></kicks></conf>";
}

/// Shirt 2 with the shipped body standing straight, the ball 0.6 m ahead and a little to the right.
struct Player {
  Player() {
    nalt::SClock::initialize<CycleClock>();
    nalt::SAgentModel::getInstance().updatePosture(false, nalt::rf<nalt::BodyPart>(), false);
    Eigen::VectorXd ball = Eigen::VectorXd::Zero(6);
    ball.head<3>() = Eigen::Vector3d(0.1, 0.6, -0.34);
    scene.localizer().getBall()->localDistribution->init(ball, Eigen::MatrixXd::Identity(6, 6));
    vorn::SGaitGeneratorFactory::initialize();
    vorn::SGaitGeneratorFactory::getInstance().registerCreator(
        "iklocus", &vorn::createGaitGenerator<vorn::IKLocusGaitGenerator>);
    vorn::SGaitGeneratorFactory::getInstance().createGaitGenerator();
  }

  ~Player() { vorn::SGaitGeneratorFactory::destroy(); }

  benchsupport::BenchScene scene{2, configuration()};

  vorn::GaitGenerator& gait() { return *vorn::SGaitGeneratorFactory::getInstance().getGaitGenerator(); }
};

void runGait(benchmark::State& state, vorn::GaitGenerator& gait, vorn::GaitParams const& request) {
  nalt::Clock& clock = nalt::SClock::getInstance();
  // The first cycles make what lives on (the avoid entries of the ball and the goal posts).
  for (int cycle = 0; cycle < 40; ++cycle) {
    clock.update();
    gait.generate(&request);
  }
  std::size_t allocations = 0;
  for (auto _ : state) {
    clock.update();
    std::size_t before = testsupport::s_mallocCalls;
    gait.generate(&request);
    allocations += testsupport::s_mallocCalls - before;
    benchmark::DoNotOptimize(gait.getJointVelocities().data());
  }
  state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

void BM_IKLocusWalkCycle(benchmark::State& state) {
  Player player;
  runGait(state, player.gait(), vorn::GaitParams::walk({0.3, 3, 0}, {0.5, 1, 0}));
}
BENCHMARK(BM_IKLocusWalkCycle);

void BM_IKLocusKickCycle(benchmark::State& state) {
  Player player;
  runGait(state, player.gait(), vorn::GaitParams::kick({0.2, 1, 0}));
}
BENCHMARK(BM_IKLocusKickCycle);

void BM_IKLocusStandCycle(benchmark::State& state) {
  Player player;
  runGait(state, player.gait(), vorn::GaitParams::stand());
}
BENCHMARK(BM_IKLocusStandCycle);

void BM_SimpleSineCycle(benchmark::State& state) {
  Player player;
  vorn::SimpleSineGaitGenerator sine("g");
  runGait(state, sine, vorn::GaitParams::walk({0.3, 3, 0}, {0.5, 1, 0}));
}
BENCHMARK(BM_SimpleSineCycle);

// The gait behaviour's run: the goal read into a request and the walking gait's cycle.
void BM_GaitBehaviorWalkCycle(benchmark::State& state) {
  Player player;
  nalt::rf<vorn::GaitGeneratorBehavior> behavior = new vorn::GaitGeneratorBehavior("gait", "t");
  nalt::rf<nalt::StateNode> goal = new nalt::StateNode();
  nalt::rf<nalt::AndNode> vars = goal->addDisjunct()->addConjunct();
  vars->addVar("Type", "Walk");
  vars->addVar("TargetPos", Eigen::Vector3d(0.3, 3, 0));
  vars->addVar("FaceDir", Eigen::Vector3d(0.5, 1, 0));
  behavior->setGoal(goal);
  nalt::Clock& clock = nalt::SClock::getInstance();
  std::size_t allocations = 0;
  for (auto _ : state) {
    clock.update();
    std::size_t before = testsupport::s_mallocCalls;
    benchmark::DoNotOptimize(behavior->run());
    allocations += testsupport::s_mallocCalls - before;
  }
  state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GaitBehaviorWalkCycle);

} // namespace
