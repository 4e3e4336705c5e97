// The gaits run every think cycle: after their first steps they must not touch the heap.
#include "Behavior/PrimitiveBehavior/GaitGeneratorBehavior/GaitGeneratorBehavior.hh"
#include "GaitGenerator/IKLocusGaitGenerator.hh"
#include "GaitGenerator/SimpleSineGaitGenerator.hh"
#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"

#include "support/GaitScene.hh"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer replaces malloc itself, so the counting version is left out and the test skips.
#define GAIT_COUNTS_ALLOCATIONS 0
#else
#define GAIT_COUNTS_ALLOCATIONS 1

#include "support/CountingMalloc.hh"
#endif

using testsupport::GaitScene;
using vorn::GaitParams;

namespace {

TEST(GaitAllocation, WalkKickStandAndTheBehaviourAllocateNothingPerCycle) {
#if !GAIT_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "the sanitizer owns malloc";
#else
  GaitScene scene;
  scene.ballLocal(0.1, 0.6);
  vorn::SGaitGeneratorFactory::initialize();
  // The creator has to be registered before createGaitGenerator is called, which finds it by name.
  vorn::SGaitGeneratorFactory::getInstance().registerCreator(
      "iklocus", &vorn::createGaitGenerator<vorn::IKLocusGaitGenerator>);
  testing::internal::CaptureStdout();
  vorn::SGaitGeneratorFactory::getInstance().createGaitGenerator();
  testing::internal::GetCapturedStdout();
  vorn::GaitGenerator& gait = *vorn::SGaitGeneratorFactory::getInstance().getGaitGenerator();
  vorn::SimpleSineGaitGenerator sine("g");
  nalt::rf<vorn::GaitGeneratorBehavior> behavior = new vorn::GaitGeneratorBehavior("gait", "t");
  nalt::rf<nalt::StateNode> goal = new nalt::StateNode();
  nalt::rf<nalt::AndNode> vars = goal->addDisjunct()->addConjunct();
  vars->addVar("Type", "Dribble");
  vars->addVar("TargetPos", Eigen::Vector3d(0.5, 2, 0));
  vars->addVar("FaceDir", Eigen::Vector3d(0.2, 1, 0));
  behavior->setGoal(goal);

  GaitParams const requests[] = {GaitParams::walk({0.3, 3, 0}, {1, 1, 0}), GaitParams::kick({0.2, 1, 0}),
                                 GaitParams::stand()};
  // The same two generators serve all three requests in turn, so each request after the first also
  // starts with a change from the previous one.
  for (GaitParams const& request : requests) {
    // Two gait cycles each: every half cycle plans a step. The first cycles make what lives on (the
    // ball's and goal posts' avoid entries).
    std::size_t allocations = 0;
    // Forty cycles are two gait cycles, so the counted ones, 20 to 39, are one whole gait cycle
    // with both of its step plans.
    for (int cycle = 0; cycle < 40; ++cycle) {
      scene.cycle();
      // The counter is a running total. It is read after the scene has advanced, so that the
      // scene's own allocations are not charged to the gaits.
      std::size_t before = testsupport::s_mallocCalls;
      gait.generate(&request);
      sine.generate(&request);
      if (cycle >= 20)
        allocations += testsupport::s_mallocCalls - before;
    }
    EXPECT_EQ(0u, allocations) << "request type " << request.type;
  }

  // No warm-up here: all 20 runs count, from the first one on. The scene does not advance between
  // them.
  std::size_t before = testsupport::s_mallocCalls;
  for (int cycle = 0; cycle < 20; ++cycle)
    behavior->run();
  EXPECT_EQ(0u, testsupport::s_mallocCalls - before) << "the gait behaviour";
  // The checks above are EXPECT and not ASSERT, so this is reached even after a failed one and the
  // singleton does not leak into other tests.
  vorn::SGaitGeneratorFactory::destroy();
#endif
}

} // namespace
