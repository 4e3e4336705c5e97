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

  // What the per-cycle code uses: no copies, and fixed sizes for the localiser's six-dimensional
  // estimates, so that a cycle allocates nothing. The arithmetic is that of the operations above.
  typedef Eigen::Matrix<double, 6, 1> Vector6d;
  typedef Eigen::Matrix<double, 6, 6> Matrix6d;

  /// The covariance itself (getMu gives the mean in place too).
  Eigen::MatrixXd const& covariance() const { return d_sigma; }
  /// init from vectors and matrices of any kind; nothing is allocated while the sizes stay.
  template <class Mu, class Sigma>
  void set(Eigen::MatrixBase<Mu> const& mu, Eigen::MatrixBase<Sigma> const& sigma) {
    d_mu = mu;
    d_sigma = sigma;
    refreshInverse();
  }
  /// setSigma from a matrix of any kind.
  template <class Sigma>
  void setCovariance(Eigen::MatrixBase<Sigma> const& sigma) {
    d_sigma = sigma;
    refreshInverse();
  }
  /// set and setCovariance from fixed sizes: a six-dimensional estimate is copied in place, without
  /// the checks and element-wise loop of an assignment to a matrix of dynamic size.
  void set(Vector6d const& mu, Matrix6d const& sigma) {
    if (isSixDimensional())
      Eigen::Map<Vector6d>(d_mu.data()) = mu;
    else
      d_mu = mu;
    setCovariance(sigma);
  }
  void setCovariance(Matrix6d const& sigma) {
    if (isSixDimensional())
      Eigen::Map<Matrix6d>(d_sigma.data()) = sigma;
    else
      d_sigma = sigma;
    refreshInverse();
  }
  /// predict(A, N(m, Q)) of a six-dimensional estimate.
  void predict(Matrix6d const& A, Vector6d const& m, Matrix6d const& Q);
  /// predict(I, N(m, q I)) of a six-dimensional estimate: I P I^T is P itself, so the covariance
  /// only grows by q along its diagonal.
  void predictUnmoved(Vector6d const& m, double q);
  /// update(N(z, R)) of a six-dimensional estimate.
  void update(Vector6d const& z, Matrix6d const& R);

private:
  /// Marks the inverse covariance stale; getP, its only reader, computes it when it needs it, so
  /// that filters that never ask for a density do not pay for a decomposition at every step.
  void refreshInverse() { d_sigmaInvStale = true; }
  bool isSixDimensional() const { return d_mu.size() == 6 && d_sigma.rows() == 6 && d_sigma.cols() == 6; }
  Eigen::MatrixXd const& sigmaInverse() const;
  /// The mean and the covariance as fixed-size six-dimensional ones; they must be of that size.
  Eigen::Map<Vector6d> mean6();
  Eigen::Map<Matrix6d> covariance6();

  unsigned long d_dim;
  Eigen::VectorXd d_mu;
  Eigen::MatrixXd d_sigma;
  mutable Eigen::MatrixXd d_sigmaInv;
  mutable bool d_sigmaInvStale;
  Eigen::MatrixXd d_identity;
};

} // namespace nalt

#endif
