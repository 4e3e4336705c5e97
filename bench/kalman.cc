// Kalman steps of the six-dimensional estimates the localiser keeps per tracked object.
#include "Distribution/Distribution.hh"

#include <benchmark/benchmark.h>

namespace {

nalt::rf<nalt::Distribution> gaussian(Eigen::VectorXd const& mu, Eigen::MatrixXd const& sigma) {
  nalt::rf<nalt::Distribution> d = new nalt::NormalDistribution(static_cast<int>(mu.size()));
  d->init(mu, sigma);
  return d;
}

void BM_PredictUpdate6(benchmark::State& state) {
  auto estimate = gaussian(Eigen::VectorXd::Zero(6), Eigen::MatrixXd::Identity(6, 6));
  Eigen::MatrixXd A = Eigen::MatrixXd::Identity(6, 6);
  A.topRightCorner(3, 3) = Eigen::MatrixXd::Identity(3, 3) * 0.02;
  auto noise = gaussian(Eigen::VectorXd::Zero(6), Eigen::MatrixXd::Identity(6, 6) * 0.01);
  auto measurement = gaussian(Eigen::VectorXd::Ones(6), Eigen::MatrixXd::Identity(6, 6) * 0.1);
  for (auto _ : state) {
    estimate->predict(A, noise);
    estimate->update(measurement);
    benchmark::DoNotOptimize(estimate->getMu());
  }
}
BENCHMARK(BM_PredictUpdate6);

} // namespace
