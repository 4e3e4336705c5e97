// The kick request of the walking gait: choosing the kick, approaching the ball, the kick step.
#include "GaitGenerator/IKLocusGaitGenerator.hh"

#include "Math/Math.hh"
#include "support/GaitScene.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using nalt::Types;
using testsupport::GaitScene;
using vorn::GaitParams;
using vorn::IKLocusGaitGenerator;

namespace {

GaitParams const forward = GaitParams::kick({0, 1, 0});

double azimuth(Eigen::Vector3d const& v) {
  return nalt::Math::cartesianToPolar(v)(1);
}

class IKLocusKick : public testing::Test {
protected:
  /// The scene with the given kick elements.
  void kicks(std::string const& elements, std::string const& gait = "") {
    scene.configure(GaitScene::gait("iklocus", gait), "<kicks>" + elements + "</kicks>");
  }

  GaitScene scene;
};

TEST_F(IKLocusKick, TheKickNearestInDirectionIsChosenThenTheNearerPosition) {
  kicks(GaitScene::kick("right", "right", "1 0", "0.2 0", "0 0", "0 0") +
        GaitScene::kick("left", "left", "-1 0", "-0.05 0", "0 0", "0 0") +
        GaitScene::kick("left2", "left", "-1 0", "-0.05 0", "0 0", "0 0") +
        GaitScene::kick("back", "left", "-0.1 -1", "0 0", "0 0", "0 0"));
  testing::internal::CaptureStdout();
  IKLocusGaitGenerator gait("g");
  testing::internal::GetCapturedStdout();
  Eigen::Vector3d const ball(0, 0.5, 0);
  EXPECT_EQ("right", gait.chooseKick(azimuth({1, 0, 0}), ball).id);
  EXPECT_EQ("left", gait.chooseKick(azimuth({-1, 0, 0}), ball).id);
  // Forward is as far from right as from left: the nearer required position wins, the earlier of two
  // equal ones stays.
  EXPECT_EQ("left", gait.chooseKick(azimuth({0, 1, 0}), ball).id);
  // Angles are compared as they are: just beside "back" across the -pi/pi seam, "right" is nearer.
  EXPECT_EQ("right", gait.chooseKick(azimuth({0.1, -1, 0}), ball).id);
}

TEST_F(IKLocusKick, StraightBehindTheBallTheApproachKeepsToTheFootItWentFor) {
  // Both boxes out of reach: the gait only approaches. The right foot kicks from left of the ball.
  kicks(GaitScene::kick("r", "right", "0 1", "-0.06 -0.17", "5 5", "6 6") +
        GaitScene::kick("l", "left", "0 1", "0.06 -0.17", "5 5", "6 6"));
  IKLocusGaitGenerator gait("g");
  // A hair right of straight ahead the right foot's place is the nearer: the walk goes left.
  scene.ballLocal(0.005, 0.2);
  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE(scene.untilPlanned(gait, forward, i % 2));
  ASSERT_LT(gait.getStep().direction.x(), 0);
  // The ball seen a hair left: the left foot's place is nearer by less than the margin, and the walk
  // goes on toward the right foot's.
  scene.ballLocal(-0.005, 0.2);
  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE(scene.untilPlanned(gait, forward, i % 2));
  EXPECT_LT(gait.getStep().direction.x(), 0);
  // Clearly left of it, the left foot's kick.
  scene.ballLocal(-0.05, 0.2);
  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE(scene.untilPlanned(gait, forward, i % 2));
  EXPECT_GT(gait.getStep().direction.x(), 0);
}

TEST_F(IKLocusKick, TheApproachBrakesNearTheKickPosition) {
  // A right-foot kick whose box nothing reaches: the gait keeps approaching. Up to speed within the
  // first half cycle.
  kicks(GaitScene::kick("r", "right", "0 1", "0 -0.15", "5 5", "6 6"), "<startuptime>0.1</startuptime>");
  IKLocusGaitGenerator gait("g");
  scene.ballLocal(0, 0.4); // the kick position 0.25 m ahead
  ASSERT_TRUE(scene.untilPlanned(gait, forward, 1));
  EXPECT_NEAR(0.4 + 0.6 * 0.5, gait.getSpeed(), 1e-9);
  EXPECT_TRUE(gait.getStep().direction.isApprox(Eigen::Vector3d(0, 1, 0), 1e-9));
  EXPECT_NEAR(0, gait.getStep().turn, 1e-12);
}

TEST_F(IKLocusKick, FromAStandTheApproachSpeedsUpNoFasterThanTheWalk) {
  // Half cycles of 0.2 s: after each the walk has ramped up by 0.2 over a startup of 1 s, but the
  // approach walks no faster than its brake allows.
  struct Case {
    double ballY;
    double speeds[4];
  } const cases[] = {
      {2.0, {0.2, 0.4, 0.6, 0.8}},
      // The kick position 0.25 m ahead: braked to 0.7 once ramped up that far.
      {0.4, {0.2, 0.4, 0.6, 0.7}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.ballY);
    kicks(GaitScene::kick("r", "right", "0 1", "0 -0.15", "5 5", "6 6"),
          "<period>0.4</period><startuptime>1</startuptime>");
    IKLocusGaitGenerator gait("g");
    scene.ballLocal(0, c.ballY);
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(scene.untilPlanned(gait, forward, (i + 1) % 2));
      EXPECT_NEAR(c.speeds[i], gait.getSpeed(), 0.03) << i;
    }
    scene.cycle(1);
  }
}

TEST_F(IKLocusKick, NearTheKickPositionTheStepsFollowTheTargetWithTheKicksOwnGain) {
  // The kick position 0.3 m to the right, within the 0.5 m brake distance; the walk went forward.
  struct Case {
    char const* more;
    double ballX;
    Eigen::Vector3d direction;
  } const cases[] = {
      {"<neardirectiongain>1</neardirectiongain>", 0.3, {1, 0, 0}},
      {"", 0.3, {0.2, 0.8, 0}},
      // Beyond the brake distance the gait's own gain.
      {"<neardirectiongain>1</neardirectiongain>", 0.6, {0.2, 0.8, 0}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.more);
    kicks(GaitScene::kick("r", "right", "0 1", "0 -0.15", "5 5", "6 6", c.more));
    IKLocusGaitGenerator gait("g");
    scene.ballLocal(c.ballX, 0.15);
    ASSERT_TRUE(scene.untilPlanned(gait, forward, 1));
    EXPECT_TRUE(gait.getStep().direction.isApprox(c.direction, 1e-9)) << gait.getStep().direction.transpose();
    scene.cycle(1);
  }
}

TEST_F(IKLocusKick, NearTheKickPositionTheStepCatchesUpSideways) {
  // The kick position straight beside the agent (the ball 0.15 m ahead), within the 0.5 m brake
  // distance or beyond it; the walk's full sideways step 0.04 m, its full lift 0.05 m. A NaN expects
  // what the walk plans without the kick's catch-up.
  double const walks = std::nan("");
  struct Case {
    char const* more;
    double ballX;
    double side;
    double height;
  } const cases[] = {
      {"<sidecatchup>0.5</sidecatchup>", 0.06, 0.03, 0.05 * 0.03 / 0.04},
      {"<sidecatchup>0.5</sidecatchup>", -0.06, -0.03, 0.05 * 0.03 / 0.04},
      // At most the walk's full sideways step.
      {"<sidecatchup>0.5</sidecatchup>", 0.3, 0.04, 0.05},
      // A small gap: the step lifts the foot as the walk does when that is higher.
      {"<sidecatchup>1</sidecatchup>", 0.01, 0.01, walks},
      // Beyond the brake distance the walk's own step.
      {"<sidecatchup>0.5</sidecatchup>", 0.6, walks, walks},
  };
  // Up to speed within the first half cycle.
  std::string const gait =
      "<sidewidth>0.04</sidewidth><ellipseheight>0.05</ellipseheight><startuptime>0.1</startuptime>";
  auto planned = [&](std::string const& more, double ballX) {
    kicks(GaitScene::kick("r", "right", "0 1", "0 -0.15", "5 5", "6 6", more), gait);
    IKLocusGaitGenerator gait("g");
    scene.ballLocal(ballX, 0.15);
    EXPECT_TRUE(scene.untilPlanned(gait, forward, 1));
    IKLocusGaitGenerator::Step const step = gait.getStep();
    scene.cycle(1);
    return step;
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(std::string(c.more) + " ball x " + std::to_string(c.ballX));
    IKLocusGaitGenerator::Step const own = planned("", c.ballX);
    IKLocusGaitGenerator::Step const step = planned(c.more, c.ballX);
    // The walk's own sideways step is smaller than any caught up here: the case tests something.
    if (!std::isnan(c.side)) {
      EXPECT_LT(std::abs(own.side), std::abs(c.side));
    }
    EXPECT_NEAR(std::isnan(c.side) ? own.side : c.side, step.side, 1e-9);
    EXPECT_NEAR(std::isnan(c.height) ? own.height : c.height, step.height, 1e-9);
    EXPECT_NEAR(own.length, step.length, 1e-9);
  }
}

TEST_F(IKLocusKick, FarAwayTheAgentFacesTheWayItWalksNearTheBallTheKicksFacing) {
  // The kick sends the ball to the right: to kick it forward the agent faces left, standing 0.15 m
  // right of the ball as it faces then (0.15 m short of it as it faces now).
  kicks(GaitScene::kick("r", "right", "1 0", "-0.15 0", "5 5", "6 6"));
  struct Case {
    double ballY;
    Eigen::Vector3d facing;
  } const cases[] = {{2.0, {0, 1, 0}}, {0.45, {-1, 0, 0}}, {0.9, {-0.5, 0.5, 0}}};
  for (Case const& c : cases) {
    IKLocusGaitGenerator gait("g");
    scene.ballLocal(0, c.ballY);
    ASSERT_TRUE(scene.untilPlanned(gait, forward, 1));
    EXPECT_TRUE(gait.getStep().faceDir.isApprox(c.facing, 1e-9))
        << c.ballY << ": " << gait.getStep().faceDir.transpose();
    scene.cycle(1);
  }
}

TEST_F(IKLocusKick, TheKickPositionIsBehindTheBallAsTheAgentWillFaceForTheKick) {
  // A forward kick whose place is 0.15 m short of the ball; the ball 0.3 m ahead.
  kicks(GaitScene::kick("r", "right", "0 1", "0 -0.15", "5 5", "6 6"));
  struct Case {
    char const* what;
    GaitParams wanted;
    bool sideways;
  } const cases[] = {
      {"kicked the way the agent faces: straight at the place", GaitParams::kick({0, 1, 0}), false},
      // Its place lies beyond the ball: round the ball, not into it and back the way the agent came.
      {"kicked back toward the agent", GaitParams::kick({0, -1, 0}), true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    IKLocusGaitGenerator gait("g");
    scene.ballLocal(0, 0.3);
    ASSERT_TRUE(scene.untilPlanned(gait, c.wanted, 1));
    EXPECT_EQ(c.sideways, std::abs(gait.getStep().direction.x()) > 0.05)
        << gait.getStep().direction.transpose();
    scene.cycle(1);
  }
}

TEST_F(IKLocusKick, ALeftFootKickStartsOnlyWhenTheLeftFootIsAboutToSwing) {
  kicks(GaitScene::kick("l", "left", "0 1", "0.055 -0.15", "-1 -1", "1 1"));
  IKLocusGaitGenerator gait("g");
  scene.ballLocal(0, 0.3);
  // Half cycle 1: the right foot swings, so the agent goes on approaching.
  ASSERT_TRUE(scene.untilPlanned(gait, forward, 1));
  EXPECT_LT(gait.getStep().length, 0.06);
  EXPECT_LT(gait.getSpeed(), 1);

  // Half cycle 0, the support foot in the box: one long step along the kick.
  ASSERT_TRUE(scene.untilPlanned(gait, forward, 0));
  IKLocusGaitGenerator::Step const& s = gait.getStep();
  EXPECT_NEAR(0.15, s.length, 1e-12);
  EXPECT_NEAR(0, s.side, 1e-12);
  EXPECT_EQ(0.03, s.height);
  EXPECT_EQ(1, gait.getSpeed());
  EXPECT_NEAR(-0.01 + 0.075, s.leftEnd.y(), 1e-12);
  EXPECT_NEAR(0, s.turn, 1e-12);
}

TEST_F(IKLocusKick, ALongWalksKickStepStaysWithinTheLegsReach) {
  // Steps of 0.13 m, as the shipped walk makes: two and a half of them would take the ankles of
  // this body (thigh and shank 0.22 m) past their reach at 0.18 m below the hip.
  std::string const longWalk = "<ellipselength>0.13</ellipselength><offsetz>-0.18</offsetz>";
  struct Case {
    char const* text;
    Eigen::Vector3d dir;
  } const cases[] = {{"0 1", {0, 1, 0}}, {"-0.6 0.8", {-0.6, 0.8, 0}}};
  for (Case const& c : cases) {
    char const* dir = c.text;
    kicks(GaitScene::kick("l", "left", dir, "0.055 -0.15", "-1 -1", "1 1"), longWalk);
    testing::internal::CaptureStdout();
    IKLocusGaitGenerator gait("g");
    scene.ballLocal(0, 0.3);
    bool planned = scene.untilPlanned(gait, forward, 0);
    IKLocusGaitGenerator::Step const step = gait.getStep();
    // Through the kick step (a half cycle of 0.2 s).
    for (int i = 0; i < 9; ++i) {
      scene.cycle();
      gait.generate(&forward);
    }
    std::string const said = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(planned) << dir;
    EXPECT_EQ(std::string::npos, said.find("too far")) << dir << said;
    for (Eigen::Vector3d const& end : {step.leftEnd, step.rightEnd})
      EXPECT_LE(end.norm(), 0.22) << dir << ": " << end.transpose();
    // Still the longest step the leg allows, along the kick.
    EXPECT_GT(std::hypot(step.side, step.length), 0.2) << dir;
    EXPECT_NEAR(0, azimuth({step.side, step.length, 0}) - azimuth(c.dir), 1e-9) << dir;
    scene.cycle(1);
  }
}

TEST_F(IKLocusKick, TheStanceFootMustStandInTheKicksBox) {
  scene.ballLocal(0, 0.3);
  Eigen::Vector3d r = scene.model().getBodyPartPositionLocal(Types::RFOOT) -
                      nalt::Singleton<nalt::Localizer>::getInstance().getBall()->getPositionLocal(true);
  // A box just around the right foot's place relative to the ball, and one beside it.
  for (double dx : {0.0, 0.05}) {
    std::string min = std::to_string(r.x() + dx - 0.01) + " " + std::to_string(r.y() - 0.01);
    std::string max = std::to_string(r.x() + dx + 0.01) + " " + std::to_string(r.y() + 0.01);
    kicks(GaitScene::kick("l", "left", "0 1", "0 -0.3", min, max));
    IKLocusGaitGenerator gait("g");
    ASSERT_TRUE(scene.untilPlanned(gait, forward, 0));
    EXPECT_EQ(dx == 0, std::abs(gait.getStep().length - 0.15) < 1e-12) << dx;
    scene.cycle(1);
  }
}

TEST_F(IKLocusKick, TheApproachWalksRoundABallBetweenTheAgentAndTheKickPosition) {
  // The kick position beyond the ball.
  kicks(GaitScene::kick("r", "right", "0 1", "0 0.3", "5 5", "6 6"));
  IKLocusGaitGenerator gait("g");
  scene.ballLocal(0, 0.5);
  ASSERT_TRUE(scene.untilPlanned(gait, forward, 1));
  // Straight at it the smoothed direction would have no x: it bends to pass the ball at 0.35 m.
  EXPECT_NEAR(0.2 * 0.35 / std::hypot(0.35, 0.5), std::abs(gait.getStep().direction.x()), 1e-9);
}

TEST_F(IKLocusKick, AnApproachToTheAgentsOwnPositionStepsOnTheSpot) {
  kicks(GaitScene::kick("r", "right", "0 1", "0 0", "5 5", "6 6"));
  IKLocusGaitGenerator gait("g");
  scene.ballLocal(0, 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(scene.untilPlanned(gait, GaitParams::kick({0, 0, 0}), (i + 1) % 2));
    ASSERT_TRUE(gait.getJointVelocities().allFinite());
  }
  // The walking direction only fades: nowhere to go.
  EXPECT_NEAR(0.8 * 0.8 * 0.8, gait.getStep().direction.norm(), 1e-9);
  EXPECT_NEAR(0.4, gait.getSpeed(), 1e-9);
}

} // namespace
