/*
 * Checks the scene helper that other tests use to put the agent, ball, players and game state in
 * place. Its chained calls write into the shared localizer, world model and clock, and the tests
 * read the result back from there rather than from the scene. Since those objects and the static
 * members of Util outlive a scene, the last test checks that a new scene does not start with what
 * an earlier one left.
 */
#include "support/PlayerScene.hh"

#include "Clock/Clock.hh"
#include "Util/Util.hh"
#include "WorldModel/WorldModel.hh"

#include <gtest/gtest.h>

using nalt::Types;
using testsupport::PlayerScene;

namespace {

// The bound is absolute and leaves room for rounding only. A vector containing NaN is never near,
// because the comparison is then false.
bool near(Eigen::Vector3d const& expected, Eigen::Vector3d const& actual) {
  return (expected - actual).norm() < 1e-12;
}

// In the agent's frame x points to its right and y ahead. Unturned, the agent looks along the
// field's +x, which is therefore local (0, 1, 0), and the field's +y is local (-1, 0, 0). Turned
// by a quarter, both frames have the same axes.
TEST(PlayerScene, FrameDirectionsAgreeWithTheKalmanLocalisers) {
  PlayerScene scene;
  // Facing their goal, the field's +y (second own goal post to the first) is to the agent's left.
  EXPECT_TRUE(near({0, 1, 0}, scene.localizer().getForwardDirLocal()));
  EXPECT_TRUE(near({-1, 0, 0}, scene.localizer().getRightDirLocal()));
  scene.me(-3, 2, M_PI / 2);
  EXPECT_TRUE(near({1, 0, 0}, scene.localizer().getForwardDirLocal()));
  EXPECT_TRUE(near({0, 1, 0}, scene.localizer().getRightDirLocal()));
  // Subtracting the two posts cancels the agent's position, so only its rotation is compared.
  Eigen::Vector3d goalPosts = scene.localizer().getObject(Types::GOAL1US)->getPositionLocal() -
                              scene.localizer().getObject(Types::GOAL2US)->getPositionLocal();
  EXPECT_TRUE(near(goalPosts.normalized(), scene.localizer().getRightDirLocal()));
}

TEST(PlayerScene, RecordsFollowTheAgentsPose) {
  PlayerScene scene;
  scene.ball(1, 1).velocity(2, 0);
  auto mate = scene.mate(4, -2, 3).facing(M_PI).lying();
  // The agent is moved after ball and mate are placed, so their local records have to be worked
  // out again for the new pose.
  scene.me(1, 0, M_PI / 2);
  auto const& localizer = scene.localizer();
  // The ball lies 1 ahead of the agent. Its local height is negative because the agent's own
  // height, 0.385, is taken from the ball's 0.042.
  EXPECT_TRUE(near({0, 1, 0.042 - 0.385}, localizer.getBall()->getPositionLocal()));
  // The last three entries of the state are the velocity. After the quarter turn local and field
  // axes agree, so (2, 0) stays as given.
  EXPECT_TRUE(near({2, 0, 0}, localizer.getBall()->localDistribution->getMu().tail<3>()));
  EXPECT_TRUE(near({-3, 3, 0}, mate.player()->getPositionLocal()));
  EXPECT_TRUE(near({-1, 0, 0}, mate.player()->facing));
  EXPECT_TRUE(mate.player()->alive && mate.player()->lying);
  EXPECT_TRUE(
      near(localizer.localToGlobal(mate.player()->getPositionLocal()), mate.player()->getPositionGlobal()));
  // The agent's own record stands at its pose and is never alive.
  EXPECT_TRUE(near({1, 0, 0.385}, localizer.getMe()->getPositionGlobal()));
  EXPECT_TRUE(near({0, 0, 0}, localizer.getMe()->getPositionLocal()));
  EXPECT_FALSE(localizer.getMe()->alive);
  // Naming a player without a position gives access to its record but does not bring it to life.
  EXPECT_FALSE(scene.opponent(3).player()->alive);
  EXPECT_THROW(scene.mate(2), std::invalid_argument); // that is the agent
  EXPECT_THROW(scene.ball().facing(0), std::invalid_argument);
}

TEST(PlayerScene, GameStateGoesThroughAPerceptionMessage) {
  PlayerScene scene(3, Types::RIGHT);
  scene.time(12.5).gameTime(4).playMode(Types::KICKOFF_US);
  // A reference to the shared model, so the checks further down see each later change of the
  // scene.
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  EXPECT_EQ(Types::RIGHT, world.getSide());
  EXPECT_EQ(Types::KICKOFF_US, world.getPlayMode());
  EXPECT_EQ(12.5, world.getTime());
  EXPECT_EQ(12.5, nalt::SClock::getInstance().getTime());
  EXPECT_EQ(4, world.getGameTime());
  scene.playMode(Types::CORNER_KICK_THEM);
  EXPECT_EQ(Types::CORNER_KICK_THEM, world.getPlayMode());
  // The side changes from RIGHT to LEFT first, so a kick-in for the right team now reads back as
  // theirs.
  scene.side(Types::LEFT).playMode(Types::KICKIN_RIGHT);
  EXPECT_EQ(Types::KICKIN_THEM, world.getPlayMode());
  scene.playMode(Types::GAME_OVER);
  EXPECT_EQ(Types::GAME_OVER, world.getPlayMode());
  EXPECT_THROW(scene.playMode(Types::UNKNOWN_PLAYMODE), std::invalid_argument);
}

// The inner block ends the first scene before the second begins. Without the reset, possessor and
// avoid factors would carry over and make results depend on the order of the tests.
TEST(PlayerScene, StartsWithoutTheLastScenesUtilState) {
  {
    PlayerScene scene;
    scene.possessor(scene.opponent(5, 0, 0));
    Eigen::Vector3d result;
    // Called for its effect on the static state of Util; the result is not looked at.
    vorn::Util::checkAvoid(result, {0, 1, 0}, scene.ball(), 0.2);
    EXPECT_EQ(scene.opponent(5).player(), vorn::Util::s_possessor);
  }
  PlayerScene scene;
  EXPECT_FALSE(vorn::Util::s_possessor);
  EXPECT_TRUE(vorn::Util::s_avoidFactors.empty());
}

} // namespace
