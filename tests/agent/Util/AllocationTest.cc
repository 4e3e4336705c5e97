// The per-cycle utilities run every think cycle: they must not touch the heap.
#include "Util/Util.hh"

#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

bool counting = false;
int allocations = 0;

} // namespace

void* operator new(std::size_t size) {
  if (counting)
    ++allocations;
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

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

  counting = true;
  allocations = 0;
  for (int cycle = 0; cycle < 3; ++cycle) {
    vorn::Util::updatePossession();
    vorn::Util::updateAvoidFactors();
    vorn::Util::checkAvoid(result, target, scene.ball(), 0.25);
    vorn::Util::checkAvoid(result, target, scene.opponent(3), 0.5);
    vorn::Util::jointAnglesForAnklePos(Eigen::Vector3d(0.01, 0.02, -0.18), nalt::Types::LEFT, -0.1);
  }
  counting = false;
  EXPECT_EQ(0, allocations);
  EXPECT_EQ(scene.localizer().getMe(), vorn::Util::s_possessor);
}

} // namespace
