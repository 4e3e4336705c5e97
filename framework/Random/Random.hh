#ifndef NALT_RANDOM_HH
#define NALT_RANDOM_HH

#include <Eigen/Core>

namespace nalt {

/// Draws from the C library generator (rand/srand); keeps no state of its own.
class Random {
public:
  static void seed(unsigned s);
  /// In [a, b).
  static double uniform(double a, double b);
  static Eigen::VectorXd uniform(Eigen::VectorXd const& lo, Eigen::VectorXd const& hi);
  /// Standard normal draw (Box-Muller, cosine branch).
  static double stdNorm();

  Random() = delete;
};

} // namespace nalt

#endif
