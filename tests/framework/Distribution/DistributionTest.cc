#include "Distribution/Distribution.hh"
#include "Random/Random.hh"

#include <cmath>
#include <gtest/gtest.h>

using Eigen::MatrixXd;
using Eigen::VectorXd;
using nalt::Distribution;
using nalt::NormalDistribution;
using nalt::rf;

namespace {

rf<Distribution> gaussian(VectorXd const& mu, MatrixXd const& sigma) {
  rf<Distribution> d = new NormalDistribution(static_cast<int>(mu.size()));
  d->init(mu, sigma);
  return d;
}

TEST(Distribution, NewIsZero) {
  NormalDistribution d(3);
  EXPECT_EQ(VectorXd::Zero(3), d.getMu());
  EXPECT_EQ(MatrixXd::Zero(3, 3), d.getSigma());
  EXPECT_EQ(3u, d.getDimension());
}

TEST(Distribution, Density) {
  NormalDistribution d3(3);
  d3.setSigma(MatrixXd::Identity(3, 3) * 4);
  EXPECT_NEAR(1 / (std::pow(2 * M_PI, 1.5) * 8), d3.getP(VectorXd::Zero(3)), 1e-15);
  auto d2 = gaussian(VectorXd::Zero(2), MatrixXd::Identity(2, 2)); // init refreshes the inverse
  EXPECT_NEAR(1 / (2 * M_PI), d2->getP(VectorXd::Zero(2)), 1e-15);
  EXPECT_NEAR(std::exp(-0.5) / (2 * M_PI), d2->getP(VectorXd::Unit(2, 0)), 1e-15);
  auto d1 = gaussian(VectorXd::Constant(1, 1), MatrixXd::Constant(1, 1, 4));
  EXPECT_NEAR(1 / (2 * std::sqrt(2 * M_PI)), d1->getP(VectorXd::Constant(1, 1)), 1e-15);
}

TEST(Distribution, Predict) {
  MatrixXd P(2, 2);
  P << 2, 0.5, 0.5, 1;
  VectorXd mu(2);
  mu << 1, -2;
  auto d = gaussian(mu, P);
  MatrixXd Q = MatrixXd::Identity(2, 2) * 0.1;
  d->predict(MatrixXd::Identity(2, 2), gaussian(VectorXd::Zero(2), Q));
  EXPECT_EQ(mu, d->getMu());
  EXPECT_TRUE(d->getSigma().isApprox(P + Q));

  auto e = gaussian(mu, P);
  MatrixXd A(2, 2);
  A << 1, 0.02, 0, 1;
  VectorXd m(2);
  m << 0.5, 0;
  e->predict(A, gaussian(m, MatrixXd::Zero(2, 2)));
  EXPECT_TRUE(e->getMu().isApprox(A * mu + m));
  EXPECT_TRUE(e->getSigma().isApprox(A * P * A.transpose()));
}

TEST(Distribution, Update) {
  MatrixXd P(2, 2);
  P << 2, 0.5, 0.5, 1;
  VectorXd mu(2);
  mu << 1, -2;
  auto d = gaussian(mu, P);
  d->update(gaussian(mu, P)); // K = I/2
  EXPECT_TRUE(d->getMu().isApprox(mu));
  EXPECT_TRUE(d->getSigma().isApprox(P / 2));

  auto exact = gaussian(mu, P);
  VectorXd z(2);
  z << 3, 4;
  exact->update(gaussian(z, MatrixXd::Zero(2, 2)));
  EXPECT_TRUE(exact->getMu().isApprox(z));
  EXPECT_LT(exact->getSigma().norm(), 1e-12);
}

TEST(Distribution, DrawUsesStdNorm) {
  auto d = gaussian(VectorXd::Constant(1, 1), MatrixXd::Constant(1, 1, 4));
  nalt::Random::seed(11);
  double s = nalt::Random::stdNorm();
  nalt::Random::seed(11);
  EXPECT_DOUBLE_EQ(1 + 2 * s, d->draw()(0));
}

} // namespace
