// Formations that need no other players: static, wait, attacker and narrow zone.
#include "Formation/AttackerFormation.hh"
#include "Formation/NarrowZoneFormation.hh"
#include "Formation/StaticFormation.hh"
#include "Formation/WaitFormation.hh"
#include "FormationScene.hh"

#include <cmath>
#include <stdexcept>

namespace {

using nalt::Types;
using testsupport::buildFormation;
using testsupport::seenFrom;

// Adds nothing to FormationScene, but gives these tests a suite name of their own, which gtest
// needs to supply their parameters.
class FixedFormations : public FormationScene {};
FORMATION_SIDES(FixedFormations);

// The global point comes from the configuration alone and doesn't depend on where the agent
// stands. The configured play mode is compared with the current one, so applicable() changes as
// soon as the mode does.
TEST_P(FixedFormations, StaticStandsAtItsPointInItsPlayModeOnly) {
  scene.me(1, 1, M_PI / 2).playMode(Types::PLAY_ON);
  auto f = nalt::rf_dynamic_cast<vorn::StaticFormation>(
      buildFormation("StaticFormation", "<playmode>6</playmode><loc x='-3' y='2'/>"));
  ASSERT_TRUE(f);
  EXPECT_POINT(-3, 2, 0, f->getPositionGlobal());
  // Facing +y from (1, 1): (-3, 2) lies 4 m to the left and 1 m ahead.
  EXPECT_POINT(-4, 1, 0, f->getPositionLocal());
  // The agent faces the point it walks to, and the direction is not scaled to length 1.
  EXPECT_POINT(-4, 1, 0, f->getFaceDirectionLocal());
  EXPECT_EQ(0, f->getSpeed());
  EXPECT_TRUE(f->applicable());
  scene.playMode(Types::KICKOFF_US);
  EXPECT_FALSE(f->applicable());

  // Nothing configured: the centre spot, for play mode 0.
  auto bare = nalt::rf_dynamic_cast<vorn::StaticFormation>(buildFormation("StaticFormation", ""));
  EXPECT_POINT(0, 0, 0, bare->getPositionGlobal());
  EXPECT_FALSE(bare->applicable());
}

// The local target is a micrometre off the agent instead of exactly zero, while the facing
// direction is straight ahead.
TEST_P(FixedFormations, WaitStandsStillFacingAhead) {
  scene.me(2, -1, M_PI / 2);
  auto f = nalt::rf_dynamic_cast<vorn::WaitFormation>(buildFormation("WaitFormation", ""));
  ASSERT_TRUE(f);
  EXPECT_POINT(1e-6, 0, 0, f->getPositionLocal());
  EXPECT_POINT(0, 1, 0, f->getFaceDirectionLocal());
  // A micrometre to the right of the agent (facing +y: toward +x), at the torso's height.
  Eigen::Vector3d g = f->getPositionGlobal();
  // The tolerance is a thousandth of the micrometre offset, so both its size and its side are
  // really tested.
  EXPECT_NEAR(2 + 1e-6, g.x(), 1e-9);
  EXPECT_NEAR(-1, g.y(), 1e-9);
  EXPECT_NEAR(testsupport::SceneLocalizer::torsoHeight, g.z(), 1e-9);

  for (Types::PlayMode mode : {Types::KICKOFF_US, Types::KICKOFF_THEM}) {
    scene.playMode(mode);
    EXPECT_TRUE(f->applicable()) << Types::nameOf(mode);
  }
  scene.playMode(Types::PLAY_ON);
  EXPECT_FALSE(f->applicable());
}

TEST_P(FixedFormations, AttackerGoesToTheBallButWaitsDuringTheirKickOff) {
  scene.me(-3, 1, 0).playMode(Types::PLAY_ON);
  scene.ball(2, -1);
  nalt::rf<vorn::Formation> f = buildFormation("AttackerFormation", "");
  // Local x points right and y ahead. Facing +x from (-3, 1), the ball at (2, -1) is 5 m ahead and
  // 2 m to the right, so it is seen at (2, 5).
  Eigen::Vector3d const ballSeen = seenFrom(-3, 1, 0, Eigen::Vector3d(2, -1, 0));
  EXPECT_POINT(2, -1, 0, f->getPositionGlobal());
  EXPECT_POINT(ballSeen.x(), ballSeen.y(), 0, f->getPositionLocal());
  EXPECT_POINT(ballSeen.x(), ballSeen.y(), 0, f->getFaceDirectionLocal());

  scene.playMode(Types::KICKOFF_THEM);
  // The agent's own spot is given at ground height, unlike the narrow zone formation, which
  // answers with the torso's height in the same play mode.
  EXPECT_POINT(-3, 1, 0, f->getPositionGlobal());
  // The local point does not follow: it stays on the ball.
  EXPECT_POINT(ballSeen.x(), ballSeen.y(), 0, f->getPositionLocal());
}

// The limits bound only x; y follows the ball without a limit.
char const* const narrowZone = "<offset-from-ball x='1' y-defensive='1' y-aggressive='-1' y-scale='0.5'/>"
                               "<limit-x min='-5' max='0'/>";

// The formation is built once and must follow the ball on each call. Ball (-10, 2) gives x = -9,
// raised to -5, and y = 1 + 1 = 2. Ball (3, 2) gives x = 4, lowered to 0, and y = 1 - 1 = 0. At
// exactly 0.2 the defensive offset still holds, so y is 2 + 1 = 3; at 0.3 it drops to 2 - 1 = 1.
TEST_P(FixedFormations, NarrowZoneFollowsTheBallBetweenItsLimits) {
  scene.me(-1, 0, 0.3).playMode(Types::PLAY_ON);
  nalt::rf<vorn::Formation> f = buildFormation("NarrowZoneFormation", narrowZone);
  struct Case {
    double bx, by, x, y;
  };
  // x = ball x + 1 within [-5, 0]; y = ball y / 2 + 1, or - 1 once the ball is more than 0.2 m
  // into their half.
  for (Case c : {Case{-10, 2, -5, 2}, Case{-2, 2, -1, 2}, Case{3, 2, 0, 0}, Case{0.2, 4, 0, 3},
                 Case{0.3, 4, 0, 1}, Case{-4.5, -2, -3.5, 0}}) {
    scene.ball(c.bx, c.by);
    SCOPED_TRACE(testing::Message() << "ball " << c.bx << ", " << c.by);
    EXPECT_POINT(c.x, c.y, 0, f->getPositionGlobal());
    // The agent is turned by 0.3 rad and stands off the centre, so mixing up local and global
    // points would show.
    Eigen::Vector3d const seen = seenFrom(-1, 0, 0.3, Eigen::Vector3d(c.x, c.y, 0));
    EXPECT_POINT(seen.x(), seen.y(), 0, f->getPositionLocal());
  }
}

// The facing direction is the mean of the two seen points: (-2 + 0) / 2 = -1 and (3 + 15) / 2 = 9.
TEST_P(FixedFormations, NarrowZoneFacesHalfwayToTheirGoalAndHoldsStillInTheirKickOff) {
  scene.me(0, 0, 0).playMode(Types::PLAY_ON);
  scene.ball(3, 2);
  auto f =
      nalt::rf_dynamic_cast<vorn::NarrowZoneFormation>(buildFormation("NarrowZoneFormation", narrowZone));
  // Ball (3, 2) and their goal (15, 0) seen facing +x from the centre: (-2, 3) and (0, 15).
  EXPECT_POINT(-1, 9, 0, f->getFaceDirectionLocal());
  EXPECT_TRUE(f->applicable());

  // The ball is still at (3, 2), which in normal play would send the agent to (0, 0). During their
  // kick-off the target is its own place instead, so the local point is zero.
  scene.me(-2, 1, 0).playMode(Types::KICKOFF_THEM);
  EXPECT_POINT(-2, 1, testsupport::SceneLocalizer::torsoHeight, f->getPositionGlobal());
  EXPECT_POINT(0, 0, 0, f->getPositionLocal());
  // The formation applies in neither kick-off, yet it still answers when asked for its points.
  EXPECT_FALSE(f->applicable());
  scene.playMode(Types::KICKOFF_US);
  EXPECT_FALSE(f->applicable());
}

// Both errors are thrown while the formation is being built, so a bad configuration never yields a
// usable object.
TEST_P(FixedFormations, NarrowZoneRefusesMissingParametersAndLimitsWithoutRoom) {
  try {
    buildFormation("NarrowZoneFormation", "<offset-from-ball x='1' y-defensive='1' y-aggressive='-1' "
                                          "y-scale='0.5'/><limit-x max='0'/>");
    // FAIL() returns from the test instead of throwing, so the handler below can't swallow it.
    FAIL() << "no error";
  } catch (std::runtime_error const& e) {
    // The message gives the full path down to the attribute, so it shows that min is missing while
    // max is present.
    EXPECT_STREQ("Formation configuration is missing required parameter: "
                 "/conf/formation[@id='f']/param/limit-x/@min",
                 e.what());
  }
  // Equal limits are refused as well as reversed ones: min must be strictly below max.
  for (char const* limits : {"<limit-x min='2' max='2'/>", "<limit-x min='3' max='2'/>"}) {
    try {
      buildFormation(
          "NarrowZoneFormation",
          std::string("<offset-from-ball x='1' y-defensive='1' y-aggressive='-1' y-scale='0.5'/>") + limits);
      FAIL() << "no error for " << limits;
    } catch (std::runtime_error const& e) {
      EXPECT_STREQ("NarrowZoneFormation (f) requires x limit min to be less than the max.", e.what());
    }
  }
}

} // namespace
