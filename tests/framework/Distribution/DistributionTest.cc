/*
 * Checks the normal distribution's density, prediction, measurement update and random draw against
 * values worked out by hand. The general operations take distributions of any size as arguments;
 * the six-dimensional ones take fixed-size vectors and matrices and are compared with the general
 * ones on the same input. The density relies on an inverse of the covariance, so several tests
 * read it after changing the covariance to see that the two stay in step.
 */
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

// The dimension is taken from mu, so sigma has to be square and of the same size.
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
  // The determinant of 4I in three dimensions is 64, and its root gives the factor 8 below.
  d3.setSigma(MatrixXd::Identity(3, 3) * 4);
  EXPECT_NEAR(1 / (std::pow(2 * M_PI, 1.5) * 8), d3.getP(VectorXd::Zero(3)), 1e-15);
  auto d2 = gaussian(VectorXd::Zero(2), MatrixXd::Identity(2, 2)); // init refreshes the inverse
  EXPECT_NEAR(1 / (2 * M_PI), d2->getP(VectorXd::Zero(2)), 1e-15);
  // One standard deviation from the mean, which scales the peak by exp(-1/2).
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
  // With an identity transition and a zero mean in the noise, only the covariance grows.
  d->predict(MatrixXd::Identity(2, 2), gaussian(VectorXd::Zero(2), Q));
  EXPECT_EQ(mu, d->getMu());
  EXPECT_TRUE(d->getSigma().isApprox(P + Q));

  auto e = gaussian(mu, P);
  MatrixXd A(2, 2);
  A << 1, 0.02, 0, 1;
  VectorXd m(2);
  m << 0.5, 0;
  // The noise's mean acts as a shift: the first component becomes 1 + 0.02 * -2 + 0.5 = 1.46, the
  // second stays -2.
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
  // Measuring the mean itself with equal covariance leaves the mean and halves the uncertainty.
  d->update(gaussian(mu, P)); // K = I/2
  EXPECT_TRUE(d->getMu().isApprox(mu));
  EXPECT_TRUE(d->getSigma().isApprox(P / 2));

  auto exact = gaussian(mu, P);
  VectorXd z(2);
  z << 3, 4;
  // A measurement without uncertainty wins completely: the gain is the identity, the mean becomes
  // z and the covariance vanishes up to rounding.
  exact->update(gaussian(z, MatrixXd::Zero(2, 2)));
  EXPECT_TRUE(exact->getMu().isApprox(z));
  EXPECT_LT(exact->getSigma().norm(), 1e-12);
}

// The six-dimensional steps without allocation must do what the general ones do.
TEST(Distribution, FixedSizeStepsMatchTheGeneralOnes) {
  typedef NormalDistribution::Matrix6d Matrix6d;
  typedef NormalDistribution::Vector6d Vector6d;
  // Filled by a formula so that the numbers are irregular but the same in every run.
  Matrix6d root;
  for (int i = 0; i < 36; ++i)
    root(i) = std::sin(1.7 * i + 0.3);
  // A matrix times its transpose is symmetric with no negative eigenvalue; the added 0.1 makes it
  // invertible.
  Matrix6d const P = root * root.transpose() + 0.1 * Matrix6d::Identity();
  // Stays positive definite: the entries of the sum are at most 2 in size, so its norm is at most
  // 12 and the disturbance at most 0.12 against 0.5.
  Matrix6d const R = 0.5 * Matrix6d::Identity() + 0.01 * (root + root.transpose());
  Vector6d const mu = Vector6d::LinSpaced(-2, 3);
  Vector6d const z = Vector6d::LinSpaced(4, -1);
  Vector6d const m = Vector6d::LinSpaced(0.1, 0.6);
  Matrix6d A = Matrix6d::Identity();
  // The first three components gain 0.02 times the last three.
  A.topRightCorner<3, 3>() = 0.02 * Eigen::Matrix3d::Identity();

  // Compared with a relative tolerance, since the two ways may round differently.
  auto expectSame = [](NormalDistribution const& fixed, rf<Distribution> const& general, char const* what) {
    EXPECT_TRUE(fixed.getMu().isApprox(general->getMu(), 1e-14)) << what;
    EXPECT_TRUE(fixed.covariance().isApprox(general->getSigma(), 1e-14)) << what;
  };

  NormalDistribution predicted(6);
  predicted.set(mu, P);
  predicted.predict(A, m, R);
  auto general = gaussian(mu, P);
  general->predict(A, gaussian(m, R));
  expectSame(predicted, general, "predict");

  NormalDistribution unmoved(6);
  unmoved.set(mu, P);
  // Stands for an identity transition with noise of mean m and covariance 0.003 I.
  unmoved.predictUnmoved(m, 0.003);
  general = gaussian(mu, P);
  general->predict(MatrixXd::Identity(6, 6), gaussian(m, 0.003 * MatrixXd::Identity(6, 6)));
  expectSame(unmoved, general, "predictUnmoved");

  NormalDistribution updated(6);
  updated.set(mu, P);
  updated.update(z, R);
  general = gaussian(mu, P);
  general->update(gaussian(z, R));
  expectSame(updated, general, "update");

  // A changed covariance is the one the density reads.
  updated.setCovariance(2 * Matrix6d::Identity());
  // The determinant of 2I in six dimensions is 64, so the factor is again 8; an inverse kept from
  // the update would give another value.
  EXPECT_NEAR(1 / (std::pow(2 * M_PI, 3) * 8), updated.getP(updated.getMu()), 1e-15);
}

TEST(Distribution, FixedSizeSetCopiesWhateverTheSizeBefore) {
  typedef NormalDistribution::Matrix6d Matrix6d;
  typedef NormalDistribution::Vector6d Vector6d;
  Vector6d const mu = Vector6d::LinSpaced(-1, 4);
  Matrix6d sigma;
  // Deliberately not symmetric, so that a copy with rows and columns exchanged is noticed. It is
  // no valid covariance, but no density is asked for.
  for (int i = 0; i < 36; ++i)
    sigma(i) = 0.5 * i - 3;
  // Six-dimensional (copied in place) and of another size (made six-dimensional).
  for (int dim : {6, 3}) {
    NormalDistribution d(dim);
    d.set(mu, sigma);
    EXPECT_EQ(VectorXd(mu), d.getMu()) << dim;
    EXPECT_EQ(MatrixXd(sigma), d.covariance()) << dim;
    d.setCovariance(Matrix6d(sigma.transpose()));
    EXPECT_EQ(MatrixXd(sigma.transpose()), d.covariance()) << dim;
    EXPECT_EQ(VectorXd(mu), d.getMu()) << dim;
  }
}

TEST(Distribution, DrawUsesStdNorm) {
  auto d = gaussian(VectorXd::Constant(1, 1), MatrixXd::Constant(1, 1, 4));
  // Seeding twice with the same number makes draw use the very value read into s. The variance 4
  // gives the factor 2 and the mean adds 1.
  nalt::Random::seed(11);
  double s = nalt::Random::stdNorm();
  nalt::Random::seed(11);
  EXPECT_DOUBLE_EQ(1 + 2 * s, d->draw()(0));
}

} // namespace
