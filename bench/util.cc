// The player utilities that run every think cycle: ball possession and the avoid factors' decay with
// a full field of 22 players, bending a walk target around an obstacle, and the leg inverse
// kinematics (twice per cycle in the foot-locus gait).
#include "Util/Util.hh"

#include "support/BenchScene.hh"

#include <benchmark/benchmark.h>

namespace {

// Shirt 1 of 11 with the shipped body, the ball just in front, ten team-mates and eleven opponents
// alive and facing about, every one of them already an obstacle of the avoidance. (Possession draws
// only while a debugger is enabled; the scene's never is.)
struct FullField {
  FullField() {
    nalt::Localizer& localizer = scene.localizer();
    benchsupport::place(*localizer.getBall(), {0.05, 0.3, -0.34});
    scene.spreadPlayers({-2, -1}, {0.7, 0.6}, {0.6, 0.8});
    Eigen::Vector3d result;
    vorn::Util::checkAvoid(result, target, localizer.getBall(), 0.25);
    for (auto const& player : localizer.getPlayers())
      vorn::Util::checkAvoid(result, target, player, 0.5);
  }

  benchsupport::BenchScene scene{1};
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
  nalt::rf<nalt::ObjectInfo> ball = field.scene.localizer().getBall();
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
