/*
 * Keeps a Gaussian estimate as mean and covariance and moves it through Kalman prediction and
 * measurement steps. The dynamic-size steps take other distributions, while the fixed-size ones do
 * the same arithmetic directly on the stored data through six-dimensional views. Every change of
 * the covariance marks the cached inverse stale, and the next density query recomputes it.
 */
#include "Distribution/Distribution.hh"

#include "Random/Random.hh"

#include <Eigen/Cholesky>
#include <Eigen/LU>
#include <cassert>
#include <cmath>

namespace nalt {

NormalDistribution::NormalDistribution(int dim)
    : d_dim(dim), d_mu(Eigen::VectorXd::Zero(dim)), d_sigma(Eigen::MatrixXd::Zero(dim, dim)),
      d_sigmaInv(Eigen::MatrixXd::Zero(dim, dim)), d_sigmaInvStale(false),
      d_identity(Eigen::MatrixXd::Identity(dim, dim)) {}

Eigen::MatrixXd const& NormalDistribution::sigmaInverse() const {
  if (d_sigmaInvStale) {
    d_sigmaInv = d_sigma.fullPivLu().inverse();
    d_sigmaInvStale = false;
  }
  return d_sigmaInv;
}

void NormalDistribution::init(Eigen::VectorXd const& mu, Eigen::MatrixXd const& sigma) {
  d_mu = mu;
  d_sigma = sigma;
  refreshInverse();
}

void NormalDistribution::setSigma(Eigen::MatrixXd const& sigma) {
  d_sigma = sigma;
  refreshInverse();
}

// With L L^T equal to the covariance, L z has that covariance when z holds independent standard
// normals. The factorisation needs a positive definite covariance.
Eigen::VectorXd NormalDistribution::draw() const {
  Eigen::VectorXd z(d_dim);
  for (unsigned long i = 0; i < d_dim; ++i)
    z(i) = Random::stdNorm();
  Eigen::MatrixXd L = d_sigma.llt().matrixL();
  return d_mu + L * z;
}

// In one dimension with mean 0, covariance 4 and x = 2, q is 1 and the density about 0.121.
double NormalDistribution::getP(Eigen::VectorXd const& x) const {
  Eigen::VectorXd d = x - d_mu;
  double q = d.dot(sigmaInverse() * d);
  double det = d_sigma.fullPivLu().determinant();
  return std::exp(-q / 2) / (std::pow(2 * M_PI, d_dim / 2.0) * std::sqrt(det));
}

void NormalDistribution::predict(Eigen::MatrixXd const& A, rf<Distribution> noise) {
  d_mu = A * d_mu + noise->getMu();
  Eigen::MatrixXd Q = noise->getSigma();
  d_sigma = (A * d_sigma) * A.transpose() + Q;
  refreshInverse();
}

// With mean 0 and covariance 4, a measurement of 2 with covariance 4 gives a gain of 0.5, mean 1
// and covariance 2. The gain must be computed before the covariance is overwritten.
void NormalDistribution::update(rf<Distribution> measurement) {
  Eigen::VectorXd y = measurement->getMu() - d_mu;
  Eigen::MatrixXd S = d_sigma + measurement->getSigma();
  Eigen::MatrixXd K = d_sigma * S.fullPivLu().inverse();
  d_mu = d_mu + K * y;
  d_sigma = (d_identity - K) * d_sigma;
  refreshInverse();
}

// A view, not a copy: writing to it changes d_mu.
Eigen::Map<NormalDistribution::Vector6d> NormalDistribution::mean6() {
  assert(d_mu.size() == 6);
  return Eigen::Map<Vector6d>(d_mu.data());
}

Eigen::Map<NormalDistribution::Matrix6d> NormalDistribution::covariance6() {
  assert(d_sigma.rows() == 6 && d_sigma.cols() == 6);
  return Eigen::Map<Matrix6d>(d_sigma.data());
}

void NormalDistribution::predict(Matrix6d const& A, Vector6d const& m, Matrix6d const& Q) {
  Eigen::Map<Vector6d> mu = mean6();
  Eigen::Map<Matrix6d> sigma = covariance6();
  // Eigen evaluates the product into a temporary first, so mu may stand on both sides.
  mu = A * mu + m;
  sigma = (A * sigma) * A.transpose() + Q;
  refreshInverse();
}

void NormalDistribution::predictUnmoved(Vector6d const& m, double q) {
  mean6() += m;
  covariance6().diagonal().array() += q;
  refreshInverse();
}

void NormalDistribution::update(Vector6d const& z, Matrix6d const& R) {
  Eigen::Map<Vector6d> mu = mean6();
  Eigen::Map<Matrix6d> sigma = covariance6();
  Vector6d y = z - mu;
  Matrix6d S = sigma + R;
  Matrix6d K = sigma * S.fullPivLu().inverse();
  mu = mu + K * y;
  sigma = (Matrix6d::Identity() - K) * sigma;
  refreshInverse();
}

} // namespace nalt
