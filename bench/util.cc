// The player utilities that run every think cycle: ball possession and the avoid factors' decay with
// a full field of 22 players, bending a walk target around an obstacle, and the leg inverse
// kinematics (twice per cycle in the foot-locus gait).
#include "Util/Util.hh"
#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "Debugger/Debugger.hh"
#include "Localizer/KalmanLocalizer.hh"
#include "WorldModel/WorldModel.hh"

#include <benchmark/benchmark.h>
#include <stdexcept>
#include <string>

namespace {

// Possession draws only while a debugger is enabled; this one never is.
class SilentDebugger : public nalt::Debugger {
public:
  void init(int, char**) override {}
  void start() override {}
  void reDraw() override {}
  void debug(std::string const&) override {}
  void plot(std::string const&, float) override {}
  void draw(nalt::rf<nalt::Shape>) override {}
  void drawForPeriod(nalt::rf<nalt::Shape>, double) override {}
  void drawUntil(nalt::rf<nalt::Shape>, double) override {}
  bool isEnabled() const override { return false; }
  bool isVerbose() const override { return false; }
  void setVerbose(bool) override {}
};

void place(nalt::rf<nalt::DynamicObjectInfo> const& record, Eigen::Vector3d const& local) {
  Eigen::VectorXd mu = Eigen::VectorXd::Zero(6);
  mu.head<3>() = local;
  record->localDistribution->init(mu, Eigen::MatrixXd::Identity(6, 6));
  record->globalDistribution->init(mu, Eigen::MatrixXd::Identity(6, 6));
  record->alive = true;
}

// Shirt 1 of 11 with the shipped body, the ball just in front, ten team-mates and eleven opponents
// alive and facing about, every one of them already an obstacle of the avoidance.
struct FullField {
  FullField() {
    nalt::SConf::initialize();
    if (!nalt::SConf::getInstance().isLoaded())
      throw std::runtime_error("no built-in configuration");
    nalt::SDebugger::initialize<SilentDebugger>();
    nalt::SCochlea::initialize();
    nalt::SClock::initialize<nalt::RC3DClock>();
    nalt::SWorldModel::initialize();
    nalt::SAgentModel::initialize();
    nalt::SAgentModel::getInstance().setUnum(1);
    nalt::SAgentModel::getInstance().initBody();
    nalt::Singleton<nalt::Localizer>::initialize<nalt::KalmanLocalizer>();
    nalt::Localizer& localizer = nalt::Singleton<nalt::Localizer>::getInstance();

    place(localizer.getBall(), {0.05, 0.3, -0.34});
    int k = 0;
    for (auto const& player : localizer.getPlayers()) {
      ++k;
      if (player->isMe)
        continue;
      place(player, {0.7 * (k % 7) - 2, 0.6 * (k / 7) - 1, 0});
      player->facing = Eigen::Vector3d(k % 2 ? 0.6 : -0.6, 0.8, 0);
    }
    Eigen::Vector3d result;
    vorn::Util::checkAvoid(result, target, localizer.getBall(), 0.25);
    for (auto const& player : localizer.getPlayers())
      vorn::Util::checkAvoid(result, target, player, 0.5);
  }

  ~FullField() {
    vorn::Util::s_avoidFactors.clear();
    vorn::Util::s_possessor.destroy();
    nalt::Singleton<nalt::Localizer>::destroy();
  }

  Eigen::Vector3d const target{0.2, 3, 0};
};

void BM_PossessionAndAvoidFactors(benchmark::State& state) {
  FullField field;
  for (auto _ : state) {
    vorn::Util::updatePossession();
    vorn::Util::updateAvoidFactors();
    benchmark::DoNotOptimize(vorn::Util::s_possessor.get());
  }
}
BENCHMARK(BM_PossessionAndAvoidFactors);

void BM_CheckAvoid(benchmark::State& state) {
  FullField field;
  nalt::rf<nalt::ObjectInfo> ball = nalt::Singleton<nalt::Localizer>::getInstance().getBall();
  Eigen::Vector3d result;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vorn::Util::checkAvoid(result, field.target, ball, 0.25));
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_CheckAvoid);

void BM_JointAnglesForAnklePos(benchmark::State& state) {
  FullField field;
  Eigen::Vector3d ankle(0.01, -0.01, -0.19);
  double yawPitch = -0.05;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ankle);
    benchmark::DoNotOptimize(vorn::Util::jointAnglesForAnklePos(ankle, nalt::Types::LEFT, yawPitch));
  }
}
BENCHMARK(BM_JointAnglesForAnklePos);

} // namespace
