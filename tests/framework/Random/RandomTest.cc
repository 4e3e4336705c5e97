/*
 * Checks uniform and normal draws against values worked out from the same random sequence.
 * Random::seed and std::rand share one global state, so a test seeds, notes the raw draws, then
 * seeds again to replay them.
 */
#include "Random/Random.hh"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using nalt::Random;

namespace {

TEST(Random, UniformRangeAndOrder) {
  Random::seed(42);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(2, Random::uniform(2, 2));
    double u = Random::uniform(0, 1);
    EXPECT_GE(u, 0);
    EXPECT_LT(u, 1);
  }
  // Element i comes from the i-th draw.
  Random::seed(7);
  int r0 = std::rand(), r1 = std::rand();
  Random::seed(7);
  Eigen::VectorXd v = Random::uniform(Eigen::Vector2d(0, 10), Eigen::Vector2d(1, 20));
  EXPECT_DOUBLE_EQ(r0 / 2147483648.0, v(0));
  // With RAND_MAX at 2147483647 the quotient stays below 1; a draw of 1073741824 would give 0.5 *
  // 10 + 10 = 15.
  EXPECT_DOUBLE_EQ(r1 / 2147483648.0 * 10 + 10, v(1));
}

TEST(Random, StdNormIsBoxMullerOfTwoDraws) {
  Random::seed(3);
  double u1 = Random::uniform(0, 1), u2 = Random::uniform(0, 1);
  Random::seed(3);
  EXPECT_DOUBLE_EQ(std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2), Random::stdNorm());
  double sum = 0, sumSq = 0;
  int n = 20000;
  for (int i = 0; i < n; ++i) {
    double s = Random::stdNorm();
    ASSERT_TRUE(std::isfinite(s));
    sum += s;
    sumSq += s * s;
  }
  // The mean of 20000 samples strays by about 0.007, so 0.05 leaves ample room.
  EXPECT_NEAR(0, sum / n, 0.05);
  EXPECT_NEAR(1, sumSq / n, 0.05);
}

} // namespace
