#ifndef TESTS_AGENT_FORMATION_FORMATIONSCENE_HH
#define TESTS_AGENT_FORMATION_FORMATIONSCENE_HH

#include "Formation/Formation.hh"
#include "FormationFactory/FormationFactory.hh"
#include "support/Formations.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

// A scene for shirt 2 on the side the test is run for, and the formation types registered. The field
// frame is our team's whichever side we play on, so every point must come out the same on both; only
// the server's play-mode names differ.
class FormationScene : public ::testing::TestWithParam<nalt::Types::Side> {
protected:
  FormationScene() : scene(2, GetParam()) { testsupport::registerFormationTypes(); }
  ~FormationScene() override { vorn::SFormationFactory::destroy(); }

  testsupport::PlayerScene scene;
};

#define EXPECT_POINT(ex, ey, ez, actual)                                                                     \
  do {                                                                                                       \
    Eigen::Vector3d const a_ = (actual);                                                                     \
    EXPECT_NEAR((ex), a_.x(), 1e-6);                                                                         \
    EXPECT_NEAR((ey), a_.y(), 1e-6);                                                                         \
    EXPECT_NEAR((ez), a_.z(), 1e-6);                                                                         \
  } while (0)

#define FORMATION_SIDES(suite)                                                                               \
  INSTANTIATE_TEST_SUITE_P(BothSides, suite, ::testing::Values(nalt::Types::LEFT, nalt::Types::RIGHT),       \
                           [](::testing::TestParamInfo<nalt::Types::Side> const& info) {                     \
                             return info.param == nalt::Types::LEFT ? "Left" : "Right";                      \
                           })

#endif
