#include "PolygonPaths/PathEnvironment.hh"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <queue>
#include <random>
#include <vector>

// Random scenes of triangles checked against a brute-force answer: the shortest path on a fine grid
// whose moves reach up to five points away in any direction.

using vorn::PathEnvironment;
typedef PathEnvironment::Point P;

namespace {

constexpr double REFERENCE_TOLERANCE = 0.001;
constexpr double HALF = 4;    // the scene's boundary: the square of this half side
constexpr double STEP = 0.05; // the grid's spacing
constexpr int REACH = 5;      // the longest move, in grid steps along either axis
constexpr int N = 161;        // grid points per side: 2 HALF / STEP + 1

struct Triangle {
  P corner[3];
};

/// How deep p lies inside the triangle: the least signed distance to its sides (negative outside).
double depth(Triangle const& t, P const& p) {
  double area = (t.corner[1] - t.corner[0]).x() * (t.corner[2] - t.corner[0]).y() -
                (t.corner[1] - t.corner[0]).y() * (t.corner[2] - t.corner[0]).x();
  double sign = area > 0 ? 1 : -1;
  double least = HUGE_VAL;
  for (int i = 0; i < 3; ++i) {
    P a = t.corner[i], b = t.corner[(i + 1) % 3];
    P d = b - a;
    least = std::min(least, sign * (d.x() * (p - a).y() - d.y() * (p - a).x()) / d.norm());
  }
  return least;
}

double deepest(std::vector<Triangle> const& triangles, P const& p) {
  double most = -HUGE_VAL;
  for (Triangle const& t : triangles)
    most = std::max(most, depth(t, p));
  return most;
}

P gridPoint(int i, int j) {
  return P(-HALF + i * STEP, -HALF + j * STEP);
}

/// The grid's shortest path length from grid point (si, sj) to (fi, fj); infinite when none. A move
/// is open when none of the points a quarter step apart along it lies inside a triangle, looked up
/// on a bitmap twice as fine as the grid.
double gridShortest(std::vector<Triangle> const& triangles, int si, int sj, int fi, int fj) {
  int const fine = 2 * N - 1;
  std::vector<char> blocked(fine * fine);
  for (int i = 0; i < fine; ++i)
    for (int j = 0; j < fine; ++j)
      blocked[i * fine + j] = deepest(triangles, P(-HALF + i * STEP / 2, -HALF + j * STEP / 2)) > 0;
  std::vector<std::pair<int, int>> moves;
  for (int dx = -REACH; dx <= REACH; ++dx)
    for (int dy = -REACH; dy <= REACH; ++dy)
      if (std::gcd(std::abs(dx), std::abs(dy)) == 1)
        moves.push_back({dx, dy});
  std::vector<double> distance(N * N, HUGE_VAL);
  typedef std::pair<double, int> Entry;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
  distance[si * N + sj] = 0;
  queue.push({0, si * N + sj});
  while (!queue.empty()) {
    auto [d, node] = queue.top();
    queue.pop();
    if (d > distance[node])
      continue;
    int i = node / N, j = node % N;
    if (i == fi && j == fj)
      return d;
    for (auto [dx, dy] : moves) {
      int ti = i + dx, tj = j + dy;
      if (ti < 0 || tj < 0 || ti >= N || tj >= N)
        continue;
      double next = d + STEP * std::hypot(dx, dy);
      if (next >= distance[ti * N + tj])
        continue;
      int samples = 4 * std::max(std::abs(dx), std::abs(dy));
      bool open = true;
      for (int k = 0; k <= samples && open; ++k) {
        double t = double(k) / samples;
        int x = int(std::lround(2 * (i + t * dx))), y = int(std::lround(2 * (j + t * dy)));
        open = !blocked[x * fine + y];
      }
      if (!open)
        continue;
      distance[ti * N + tj] = next;
      queue.push({next, ti * N + tj});
    }
  }
  return HUGE_VAL;
}

/// A triangle as the planner makes one for an opponent at o on the way to target.
Triangle opponentTriangle(P const& o, P const& target) {
  P u = 0.75 * (o - target).normalized();
  P n = 0.75 * P(u.y(), -u.x()).normalized();
  return {{o + u, o + n, o - n}};
}

} // namespace

TEST(PathEnvironment, RandomScenesMatchAFineGrid) {
  std::mt19937 random(20240617);
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_int_distribution<int> count(2, 8);
  PathEnvironment environment;
  std::vector<P> path;
  int scenes = 0;
  while (scenes < 24) {
    int si = int(10 + 20 * unit(random)), sj = int(30 + 100 * unit(random));
    int fi = int(130 + 20 * unit(random)), fj = int(30 + 100 * unit(random));
    P start = gridPoint(si, sj), finish = gridPoint(fi, fj);
    std::vector<Triangle> triangles;
    int n = count(random);
    for (int k = 0; k < n; ++k) {
      if (k % 2 == 0) {
        // An opponent near the way, as the planner models it.
        P along = start + (0.15 + 0.7 * unit(random)) * (finish - start);
        P across = P(-(finish - start).y(), (finish - start).x()).normalized();
        triangles.push_back(opponentTriangle(along + (2.4 * unit(random) - 1.2) * across, finish));
      } else {
        // One draw after the other: arguments of one call are evaluated in an order each compiler picks.
        double const cy = 5 * unit(random) - 2.5;
        double const cx = 5 * unit(random) - 2.5;
        P centre(cx, cy);
        Triangle t;
        for (P& corner : t.corner) {
          double const dy = 2 * unit(random) - 1;
          double const dx = 2 * unit(random) - 1;
          corner = centre + P(dx, dy);
        }
        triangles.push_back(t);
      }
    }
    // Ends clear of every triangle, so the grid's coarse view of them does not decide the answer.
    if (deepest(triangles, start) > -0.1 || deepest(triangles, finish) > -0.1)
      continue;
    ++scenes;
    SCOPED_TRACE("scene " + std::to_string(scenes));

    environment.setBoundary({P(-HALF, -HALF), P(HALF, -HALF), P(HALF, HALF), P(-HALF, HALF)});
    for (Triangle const& t : triangles)
      environment.addHole(t.corner, 3);
    environment.shortestPath(start, finish, REFERENCE_TOLERANCE, path);
    double reference = gridShortest(triangles, si, sj, fi, fj);
    if (reference == HUGE_VAL) {
      EXPECT_TRUE(path.empty());
      continue;
    }
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(start, path.front());
    EXPECT_EQ(finish, path.back());
    double length = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
      P a = path[i - 1], b = path[i];
      length += (b - a).norm();
      // Never deeper inside a triangle than the tolerance, checked every millimetre.
      int samples = int((b - a).norm() / 0.001) + 1;
      double worst = -HUGE_VAL;
      for (int k = 0; k <= samples; ++k)
        worst = std::max(worst, deepest(triangles, a + (b - a) * (double(k) / samples)));
      EXPECT_LE(worst, REFERENCE_TOLERANCE) << "segment " << i;
    }
    EXPECT_NEAR(reference, length, 0.01 * reference);
  }
}
