#include "RoleMatching/RoleMatching.hh"

#include "support/PlayerScene.hh"
#include "support/TeamRoles.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vorn::RoleMatching;

namespace {

/// Shirt number 2 among eleven classes whose formations stand at testsupport::rolePoint.
class RoleMatchingTest : public ::testing::Test {
protected:
  RoleMatchingTest() : scene(2), team(scene) {
    scene.playMode(nalt::Types::PLAY_ON);
    team.everyoneOnTheirPoint();
    for (unsigned r = 1; r <= RoleMatching::s_maxPlayers; ++r)
      formations[r] = RoleMatching::formationOfRole(r, "test");
  }

  // The role of every shirt number 1 to 11 after a match.
  std::vector<unsigned> match() {
    matching.match(formations, 11);
    std::vector<unsigned> roles;
    for (unsigned u = 1; u <= 11; ++u)
      roles.push_back(matching.roleOf(u));
    return roles;
  }

  testsupport::PlayerScene scene;
  testsupport::TeamRoles team;
  nalt::rf<vorn::Formation> formations[RoleMatching::s_maxPlayers + 1];
  RoleMatching matching;
};

} // namespace

TEST_F(RoleMatchingTest, EveryoneOnTheirPointKeepsTheirRole) {
  // The goalkeeper is never matched.
  EXPECT_EQ((std::vector<unsigned>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), match());
}

TEST_F(RoleMatchingTest, PlayersOnEachOthersPointsSwap) {
  team.standOn(7, 8);
  team.standOn(8, 7);
  EXPECT_EQ((std::vector<unsigned>{0, 2, 3, 4, 5, 6, 8, 7, 9, 10, 11}), match());
  // The agent itself counts at its own estimated pose (its record is never alive).
  team.standOn(2, 6);
  scene.mate(6).dead();
  EXPECT_EQ(6u, match()[1]);
}

TEST_F(RoleMatchingTest, ADeadTeamMateIsNoCandidate) {
  scene.mate(5).dead();
  // Roles 11 to 6 go to their players; role 5 to the nearest left (3, 4 m away), role 4 to 4, role
  // 3 to 2, and role 2 finds nobody.
  EXPECT_EQ((std::vector<unsigned>{0, 3, 5, 4, 0, 6, 7, 8, 9, 10, 11}), match());
  // Opponents are never candidates, wherever they stand.
  scene.opponent(5, testsupport::rolePoint(5).x(), testsupport::rolePoint(5).y());
  EXPECT_EQ(5u, match()[2]);
}

TEST_F(RoleMatchingTest, OnATieTheLowerShirtNumberWins) {
  scene.mate(11).dead();
  Eigen::Vector3d p = testsupport::rolePoint(11);
  // Both on the same spot, so that no rounding of the local frame can part them.
  scene.mate(10, p.x(), p.y() - 1);
  scene.mate(9, p.x(), p.y() - 1);
  std::vector<unsigned> roles = match();
  EXPECT_EQ(11u, roles[8]);
  EXPECT_NE(11u, roles[9]);
}

TEST_F(RoleMatchingTest, ARoleWithoutFormationIsLeftOut) {
  formations[9] = nullptr;
  // Role 9 is not handed out; its player ends without a role.
  EXPECT_EQ((std::vector<unsigned>{0, 2, 3, 4, 5, 6, 7, 8, 0, 10, 11}), match());

  testing::internal::CaptureStderr();
  EXPECT_FALSE(RoleMatching::formationOfRole(12, "Here"));
  EXPECT_EQ("Empty player class in Here! Role 12\n", testing::internal::GetCapturedStderr());
  // Fewer players than classes: only their roles are matched.
  matching.match(formations, 4);
  EXPECT_EQ(4u, matching.roleOf(4));
  EXPECT_EQ(0u, matching.roleOf(11));
  EXPECT_EQ(0u, matching.roleOf(40));
}
