#include "Util/Util.hh"

#include "Localizer/Localizer.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

using nalt::PlayerInfo;
using nalt::rf;
using vorn::Util;

namespace {

// The agent stands at the centre facing the field's +y: local x and y are the field's.
class UtilPlayers : public testing::Test {
protected:
  UtilPlayers() { scene.me(0, 0, M_PI / 2); }

  testsupport::PlayerScene scene; // shirt 2
};

TEST_F(UtilPlayers, ClosestCountsAliveRecordsAndTheAgentAndTakesTheEarlierOnATie) {
  auto const& opponents = scene.localizer().getOpponents();
  EXPECT_FALSE(Util::getClosestToGlobal(opponents, {1, 1, 0}));
  EXPECT_FALSE(Util::getClosestOpponentToLocal({1, 1, 0}));

  scene.opponent(4, 3, 0);
  scene.opponent(7, 1, 4);
  scene.opponent(9, 3, 2); // as near (3, 1) as number 4
  scene.opponent(2, 3, 1).dead();
  EXPECT_EQ(scene.opponent(4).player(), Util::getClosestOpponentToGlobal({3, 1, 5}));
  EXPECT_EQ(scene.opponent(7).player(), Util::getClosestOpponentToLocal({0, 4, 0}));

  // The team-mates' list holds the agent, which counts at its own pose although never alive.
  scene.mate(5, 2, 2);
  EXPECT_FALSE(scene.localizer().getMe()->alive);
  EXPECT_EQ(scene.localizer().getMe(), Util::getClosestTeamMateToGlobal({0.5, 0, 0}));
  EXPECT_EQ(scene.mate(5).player(), Util::getClosestTeamMateToLocal({1.5, 1.5, 0}));
}

TEST_F(UtilPlayers, ClosestOfDynamicObjects) {
  std::vector<rf<nalt::DynamicObjectInfo>> objects{scene.localizer().getBall(), scene.mate(3).record()};
  EXPECT_FALSE(Util::getClosestToLocal(objects, {0, 0, 0}));
  scene.ball(4, 0);
  scene.mate(3, 1, 0);
  EXPECT_EQ(scene.mate(3).record(), Util::getClosestToLocal(objects, {0, 0, 0}));
  EXPECT_EQ(scene.ball().record(), Util::getClosestToGlobal(objects, {3, 0, 0}));
}

TEST_F(UtilPlayers, OtherTeamMateCloserToIgnoresTheAgentAndDeadAndFarLyingMates) {
  Eigen::Vector3d const point(0, 3, 0);
  EXPECT_EQ(0u, Util::otherTeamMateCloserTo(point, false, 0, true)); // the agent itself is not "other"
  scene.mate(3, 0, 2.5);
  scene.mate(4, 0.5, 3);
  scene.mate(5, 0, 3.5);
  scene.mate(6, 0, 3.2).dead();
  scene.mate(7, 0, -1);
  EXPECT_EQ(3u, Util::otherTeamMateCloserTo(point, false, 0, true));
  EXPECT_EQ(1u, Util::otherTeamMateCloserTo(point, false, 0, false));
}

TEST_F(UtilPlayers, LyingTeamMateCountsOnlyWithinTheMargin) {
  Eigen::Vector3d const point(0, 3, 0);
  scene.mate(3, 0, 2.1).lying(); // 0.9 from the point, nearer than the agent
  EXPECT_EQ(0u, Util::otherTeamMateCloserTo(point, true, 0.7, false));
  EXPECT_EQ(1u, Util::otherTeamMateCloserTo(point, false, 0.7, false));
  EXPECT_EQ(1u, Util::otherTeamMateCloserTo(point, true, 1.0, false));
}

TEST_F(UtilPlayers, TeamMatesInPenaltyAreaCountDeadOnesAndTheAgent) {
  EXPECT_EQ(0u, Util::countTeamMatesInPenaltyArea(true, 0, 0));
  scene.me(-14, 0);
  scene.mate(1, -14.5, 0.5).dead();
  scene.mate(3, -10.5, 0);
  scene.mate(4, 14, 0);
  EXPECT_EQ(2u, Util::countTeamMatesInPenaltyArea(true, 0, 0));
  EXPECT_EQ(1u, Util::countTeamMatesInPenaltyArea(false, 0, 0));
  EXPECT_EQ(3u, Util::countTeamMatesInPenaltyArea(true, 5, 0));
}

TEST_F(UtilPlayers, PointAsAnotherPlayerSeesIt) {
  rf<PlayerInfo> mate = scene.mate(3, 2, 1).facing(M_PI).player(); // facing the field's -x
  EXPECT_TRUE(Util::convertMyLocalToOtherPlayersLocal({1, 1, 0}, mate).isApprox(Eigen::Vector3d(0, 1, 0)));
  EXPECT_TRUE(
      Util::convertMyLocalToOtherPlayersLocal({2, 2, 0.5}, mate).isApprox(Eigen::Vector3d(1, 0, 0.5)));
  Eigen::Vector3d p(5, -1, 2);
  EXPECT_EQ(p, Util::convertMyLocalToOtherPlayersLocal(p, scene.localizer().getMe()));

  // Only the direction of the localiser's smoothed facing counts; without one, the agent's is taken.
  mate->facing = Eigen::Vector3d(-0.1, 0, 0);
  EXPECT_TRUE(Util::convertMyLocalToOtherPlayersLocal({1, 1, 0}, mate).isApprox(Eigen::Vector3d(0, 1, 0)));
  mate->facing = Eigen::Vector3d::Zero();
  EXPECT_TRUE(
      Util::convertMyLocalToOtherPlayersLocal({3, 1.5, 0}, mate).isApprox(Eigen::Vector3d(1, 0.5, 0)));
}

TEST_F(UtilPlayers, BallPassesOnlyWhenItsPathRunsBy) {
  struct Case {
    double x, y, vx, vy;
    bool passes;
  } const cases[] = {
      {-1, 1, 0, 0, false},   // at rest
      {-1, 1, 0.3, 0, false}, // too slow to be taken as rolling
      {1, 1, 3, 0, false},    // rolling away: the ball itself is nearest
      {-2, 1, 0.9, 0, false}, // stopping short: its rest point is nearest
      {-1, 1, 3, 0, true},    {1, 2, -3, -3, true},
  };
  for (auto const& c : cases) {
    scene.ball(c.x, c.y).velocity(c.vx, c.vy);
    Eigen::Vector3d closest(7, 7, 7);
    EXPECT_EQ(c.passes, Util::checkBallPasses(closest)) << c.x << " " << c.y << " " << c.vx << " " << c.vy;
    if (c.passes) {
      EXPECT_LT(closest.head<2>().norm(), 1.01) << closest.transpose();
    }
  }
  scene.ball(-1, 1).velocity(3, 0);
  Eigen::Vector3d closest;
  ASSERT_TRUE(Util::checkBallPasses(closest));
  EXPECT_TRUE(closest.isApprox(Eigen::Vector3d(0, 1, 0))) << closest.transpose();
}

} // namespace
