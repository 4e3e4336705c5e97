// The planner runs every cycle while a walk plans its way: after its first plan it must not touch
// the heap.
#include "PathPlanner/PathPlanner.hh"

#include "support/CountingNew.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <vector>

TEST(PathPlannerAllocation, PlanningAroundElevenOpponentsAllocatesNothingPerCycle) {
  testsupport::PlayerScene scene;
  scene.me(-5, 0).time(1);
  for (unsigned unum = 1; unum <= 11; ++unum)
    scene.opponent(unum, -4.5 + 0.8 * unum, unum % 2 ? 0.3 : -0.4);
  vorn::PathPlanner planner;
  std::vector<Eigen::Vector3d> path;
  Eigen::Vector3d const target(5, 0.3, 0);
  planner.plan(target, path);
  ASSERT_GE(path.size(), 3u);

  testsupport::startCountingAllocations();
  for (int cycle = 0; cycle < 3; ++cycle)
    planner.plan(target, path);
  long const allocations = testsupport::stopCountingAllocations();
  EXPECT_EQ(0, allocations);
}
