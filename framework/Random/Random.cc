/*
 * Scales the C library's rand() to uniform numbers and vectors and combines two uniform numbers
 * into a normal draw, all from one global sequence.
 */
#include "Random/Random.hh"

#include <cmath>
#include <cstdlib>

namespace nalt {

void Random::seed(unsigned s) {
  std::srand(s);
}

double Random::uniform(double a, double b) {
  // Dividing by 2^31 keeps the factor below 1 even for a rand() of 2147483647.
  return std::rand() * (1.0 / 2147483648.0) * (b - a) + a;
}

Eigen::VectorXd Random::uniform(Eigen::VectorXd const& lo, Eigen::VectorXd const& hi) {
  Eigen::VectorXd result(lo.size());
  for (Eigen::Index i = 0; i < lo.size(); ++i)
    result(i) = uniform(lo(i), hi(i));
  return result;
}

double Random::stdNorm() {
  double u1 = uniform(0, 1);
  // ln(0) is not finite: draw again in that rare case.
  while (u1 == 0)
    u1 = uniform(0, 1);
  double u2 = uniform(0, 1);
  return std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
}

} // namespace nalt
