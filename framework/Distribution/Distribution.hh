#ifndef NALT_DISTRIBUTION_HH
#define NALT_DISTRIBUTION_HH

#include "Ref/Ref.hh"

#include <Eigen/Core>

namespace nalt {

/// An uncertain quantity: mean and covariance, with the two Kalman filter steps.
class Distribution : public RefAble {
public:
  virtual ~Distribution() = default;

  virtual void init(Eigen::VectorXd const& mu, Eigen::MatrixXd const& sigma) = 0;
  /// The mean, read in place: the records' position getters run many times a cycle and must not
  /// copy it onto the heap. Valid until the distribution changes.
  virtual Eigen::VectorXd const& getMu() const = 0;
  virtual void setMu(Eigen::VectorXd const& mu) = 0;
  virtual Eigen::MatrixXd getSigma() const = 0;
  virtual void setSigma(Eigen::MatrixXd const& sigma) = 0;
  /// A sample of the distribution.
  virtual Eigen::VectorXd draw() const = 0;
  /// The density at x.
  virtual double getP(Eigen::VectorXd const& x) const = 0;
  /// mean := A mean + noise mean; covariance := A covariance A^T + noise covariance.
  virtual void predict(Eigen::MatrixXd const& A, rf<Distribution> noise) = 0;
  /// Measurement update with a measurement of the full state.
  virtual void update(rf<Distribution> measurement) = 0;
};

/// A multivariate Gaussian.
class NormalDistribution : public Distribution {
public:
  explicit NormalDistribution(int dim);

  void init(Eigen::VectorXd const& mu, Eigen::MatrixXd const& sigma) override;
  Eigen::VectorXd const& getMu() const override { return d_mu; }
  void setMu(Eigen::VectorXd const& mu) override { d_mu = mu; }
  Eigen::MatrixXd getSigma() const override { return d_sigma; }
  void setSigma(Eigen::MatrixXd const& sigma) override;
  Eigen::VectorXd draw() const override;
  double getP(Eigen::VectorXd const& x) const override;
  void predict(Eigen::MatrixXd const& A, rf<Distribution> noise) override;
  void update(rf<Distribution> measurement) override;

  unsigned long getDimension() const { return d_dim; }

private:
  /// Marks the inverse covariance stale; getP, its only reader, computes it when it needs it, so
  /// that filters that never ask for a density do not pay for a decomposition at every step.
  void refreshInverse() { d_sigmaInvStale = true; }
  Eigen::MatrixXd const& sigmaInverse() const;

  unsigned long d_dim;
  Eigen::VectorXd d_mu;
  Eigen::MatrixXd d_sigma;
  mutable Eigen::MatrixXd d_sigmaInv;
  mutable bool d_sigmaInvStale;
  Eigen::MatrixXd d_identity;
};

} // namespace nalt

#endif
