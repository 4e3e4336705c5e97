// The per-cycle utilities run every think cycle: they must not touch the heap.
#include "Util/Util.hh"

#include "support/CountingNew.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

namespace {

TEST(UtilAllocation, PossessionAvoidanceAndLegsAllocateNothingPerCycle) {
  testsupport::PlayerScene scene;
  scene.me(-1, 0, 0);
  scene.ball(-0.7, 0.05).velocity(0.2, 0);
  for (unsigned unum = 1; unum <= 11; ++unum) {
    if (unum != 2)
      scene.mate(unum, -unum, 3).facing(0);
    scene.opponent(unum, unum, -3).facing(M_PI);
  }
  Eigen::Vector3d const target(0, 2, 0);
  Eigen::Vector3d result;
  // The first sight of an obstacle makes its entry; from then on a cycle is allocation-free.
  vorn::Util::checkAvoid(result, target, scene.ball(), 0.25);
  vorn::Util::checkAvoid(result, target, scene.opponent(3), 0.5);

  testsupport::startCountingAllocations();
  for (int cycle = 0; cycle < 3; ++cycle) {
    vorn::Util::updatePossession();
    vorn::Util::updateAvoidFactors();
    vorn::Util::checkAvoid(result, target, scene.ball(), 0.25);
    vorn::Util::checkAvoid(result, target, scene.opponent(3), 0.5);
    vorn::Util::jointAnglesForAnklePos(Eigen::Vector3d(0.01, 0.02, -0.18), nalt::Types::LEFT, -0.1);
  }
  long const allocations = testsupport::stopCountingAllocations();
  EXPECT_EQ(0, allocations);
  EXPECT_EQ(scene.localizer().getMe(), vorn::Util::s_possessor);
}

} // namespace
