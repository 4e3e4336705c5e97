// Kalman steps of the six-dimensional estimates the localiser keeps per tracked object.
#include "Distribution/Distribution.hh"

#include <benchmark/benchmark.h>

namespace {

// The distribution is built from its dimension alone, taken from mu, and init then fills it, so
// sigma must be square with as many rows as mu.
nalt::rf<nalt::Distribution> gaussian(Eigen::VectorXd const& mu, Eigen::MatrixXd const& sigma) {
  nalt::rf<nalt::Distribution> d = new nalt::NormalDistribution(static_cast<int>(mu.size()));
  d->init(mu, sigma);
  return d;
}

void BM_PredictUpdate6(benchmark::State& state) {
  auto estimate = gaussian(Eigen::VectorXd::Zero(6), Eigen::MatrixXd::Identity(6, 6));
  Eigen::MatrixXd A = Eigen::MatrixXd::Identity(6, 6);
  // Each step adds 0.02 times the last three components to the first three: a 1 in the fourth
  // moves the first by 0.02.
  A.topRightCorner(3, 3) = Eigen::MatrixXd::Identity(3, 3) * 0.02;
  auto noise = gaussian(Eigen::VectorXd::Zero(6), Eigen::MatrixXd::Identity(6, 6) * 0.01);
  auto measurement = gaussian(Eigen::VectorXd::Ones(6), Eigen::MatrixXd::Identity(6, 6) * 0.1);
  // The estimate carries over between iterations, so the covariance moves away from its identity
  // start and settles as predict and update alternate.
  for (auto _ : state) {
    estimate->predict(A, noise);
    estimate->update(measurement);
    benchmark::DoNotOptimize(estimate->getMu());
  }
}
BENCHMARK(BM_PredictUpdate6);

// The same steps as the localiser takes them: fixed sizes, nothing allocated.
void BM_PredictUpdate6Fixed(benchmark::State& state) {
  typedef nalt::NormalDistribution::Matrix6d Matrix6d;
  typedef nalt::NormalDistribution::Vector6d Vector6d;
  nalt::NormalDistribution estimate(6);
  estimate.set(Vector6d::Zero(), Matrix6d::Identity());
  Matrix6d A = Matrix6d::Identity();
  A.topRightCorner<3, 3>() = Eigen::Matrix3d::Identity() * 0.02;
  Matrix6d const Q = Matrix6d::Identity() * 0.01;
  Matrix6d const R = Matrix6d::Identity() * 0.1;
  for (auto _ : state) {
    // The noise goes in as a plain mean and covariance, with the same numbers as in
    // BM_PredictUpdate6, which keeps the two timings comparable.
    estimate.predict(A, Vector6d::Zero(), Q);
    estimate.update(Vector6d::Ones(), R);
    benchmark::DoNotOptimize(estimate.getMu().data());
  }
}
BENCHMARK(BM_PredictUpdate6Fixed);

} // namespace
