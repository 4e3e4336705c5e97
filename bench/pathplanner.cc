// Planning a walk around a full team of opponents, as the path-planning behaviour does every cycle
// while it is active: all eleven stand near the way, so every one is a triangle to go round. Also the
// polygon layer's search alone on the same triangles.
#include "PathPlanner/PathPlanner.hh"
#include "PolygonPaths/PathEnvironment.hh"

#include "support/BenchScene.hh"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

Eigen::Vector3d const TARGET(5, 0.3, 0);

// Arrangement 0: opponents spread along the way from (-5, 0) to the target, each within 1.2 m of it.
// Arrangement 1: two walls across the way, their triangles overlapping, and one more in between.
Eigen::Vector3d opponentAt(int arrangement, int i) {
  if (arrangement == 0) {
    double side = (i % 2 == 0 ? 1 : -1) * (0.2 + 0.1 * (i % 5));
    return Eigen::Vector3d(-4 + 0.8 * i, side, 0);
  }
  if (i == 10)
    return Eigen::Vector3d(0, 0, 0);
  return Eigen::Vector3d(i < 5 ? -1.5 : 1.5, -1.2 + 0.6 * (i % 5), 0);
}

// The agent beamed to (-5, 0), the opponents where the arrangement puts them. Nothing is drawn: the
// planner builds its shapes only for an enabled debugger.
struct Field {
  explicit Field(int arrangement) {
    nalt::Localizer& localizer = scene.localizer();
    localizer.onBeam(new nalt::BeamEvent(Eigen::Vector3d(-5, 0, 0)));
    int i = 0;
    for (nalt::rf<nalt::PlayerInfo> const& opponent : localizer.getOpponents()) {
      Eigen::VectorXd mu = Eigen::VectorXd::Zero(6);
      mu.head<3>() = opponentAt(arrangement, i++);
      opponent->globalDistribution->init(mu, Eigen::MatrixXd::Identity(6, 6));
      opponent->alive = true;
    }
  }

  benchsupport::BenchScene scene{1};
};

void BM_PlanAroundElevenOpponents(benchmark::State& state) {
  Field field(int(state.range(0)));
  vorn::PathPlanner planner;
  std::vector<Eigen::Vector3d> path;
  for (auto _ : state) {
    planner.plan(TARGET, path);
    benchmark::DoNotOptimize(path.data());
  }
  if (path.size() < 3)
    state.SkipWithError("the opponents did not block the way");
  state.counters["points"] = double(path.size());
}
BENCHMARK(BM_PlanAroundElevenOpponents)->Arg(0)->Arg(1);

void BM_ShortestPathAmongElevenTriangles(benchmark::State& state) {
  typedef vorn::PathEnvironment::Point P;
  std::vector<std::vector<P>> triangles;
  for (int i = 0; i < 11; ++i) {
    Eigen::Vector3d o = opponentAt(int(state.range(0)), i);
    P at(o.x(), o.y());
    P u = 0.75 * (at - P(TARGET.x(), TARGET.y())).normalized();
    P n(u.y(), -u.x());
    triangles.push_back({at + u, at + n, at - n});
  }
  vorn::PathEnvironment environment;
  std::vector<P> path;
  std::vector<P> const boundary = {P(-150, 100), P(-150, -100), P(150, -100), P(150, 100)};
  for (auto _ : state) {
    environment.setBoundary(boundary);
    for (std::vector<P> const& triangle : triangles)
      environment.addHole(triangle);
    environment.shortestPath(P(-5, 0), P(TARGET.x(), TARGET.y()), 0.001, path);
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["points"] = double(path.size());
}
BENCHMARK(BM_ShortestPathAmongElevenTriangles)->Arg(0)->Arg(1);

} // namespace
