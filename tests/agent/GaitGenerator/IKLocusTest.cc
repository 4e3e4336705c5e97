// The walking gait: configuration, phase and speed, steps and foot locus, stand, and the locus
// against the body model's forward kinematics.
#include "GaitGenerator/IKLocusGaitGenerator.hh"

#include "Util/Util.hh"
#include "support/GaitScene.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using nalt::Types;
using testsupport::GaitScene;
using vorn::GaitParams;
using vorn::IKLocusGaitGenerator;

namespace {

GaitParams const farAhead = GaitParams::walk({0, 10, 0}, {0, 1, 0});

/// The message of the std::runtime_error that f throws; empty when it throws none.
std::string errorOf(std::function<void()> const& f) {
  try {
    testing::internal::CaptureStdout();
    f();
  } catch (std::runtime_error const& e) {
    testing::internal::GetCapturedStdout();
    return e.what();
  }
  testing::internal::GetCapturedStdout();
  return "";
}

/// One cycle: the clock's next 0.02 s and the request.
void step(GaitScene& scene, IKLocusGaitGenerator& gait, GaitParams const& request) {
  scene.cycle();
  gait.generate(&request);
}

class IKLocus : public testing::Test {
protected:
  GaitScene scene;
};

TEST_F(IKLocus, ConfiguredParametersAndKicksAreRead) {
  scene.configure(GaitScene::gait("iklocus", "<offsety>-0.02</offsety><period>0.8</period>"),
                  "<kicks>" + GaitScene::kick("left1", "left", "0 1", "0 -0.2", "0 0", "0 0") + "</kicks>");
  testing::internal::CaptureStdout();
  IKLocusGaitGenerator gait("g");
  EXPECT_EQ("Found kick: kick left1\n", testing::internal::GetCapturedStdout());

  EXPECT_EQ(Eigen::Vector3d(0, -0.02, -0.2), gait.neutral()); // offsetz keeps its default
  step(scene, gait, farAhead);
  EXPECT_NEAR(M_PI / 20, gait.getPhase(), 1e-12); // a period of 0.8 s
  ASSERT_EQ(1u, gait.getKicks().size());
  IKLocusGaitGenerator::Kick const& k = gait.getKicks()[0];
  EXPECT_EQ(Types::LFOOT, k.swingFoot);
  EXPECT_EQ(Eigen::Vector3d(0, -0.2, 0), k.requiredPos);
  // Children left out take their defaults.
  EXPECT_EQ(0.5, k.brakeDist);
  EXPECT_EQ(0.4, k.minSpeed);
  EXPECT_EQ(1.0, k.startTurnDist);
  EXPECT_EQ(0.5, k.endTurnDist);
  EXPECT_EQ(0.03, k.swingHeight);
}

// A body's own numbers for a kick (wider hips: the feet farther apart) replace the table's of the
// same name; the rest of the table holds.
TEST_F(IKLocus, ABodysOwnNumbersForAKickReplaceTheTables) {
  scene.configure(
      GaitScene::gait("iklocus"),
      "<kicks>" +
          GaitScene::kick("left1", "left", "0 1", "0 -0.2", "0 0", "0 0", "<minspeed>0.1</minspeed>") +
          GaitScene::kick("right1", "right", "0 1", "0 -0.2", "0 0", "0 0") + "</kicks>",
      "<motion id='left1'><requiredpos x='0.073' y='-0.13'/><stancefootmax x='0.2' y='0.1'/></motion>"
      "<motion id='left1'><requiredpos x='9' y='9'/></motion>"
      "<motion id='other'><minspeed>1</minspeed></motion>");
  testing::internal::CaptureStdout();
  IKLocusGaitGenerator gait("g");
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(2u, gait.getKicks().size());
  IKLocusGaitGenerator::Kick const& own = gait.getKicks()[0];
  EXPECT_EQ(Eigen::Vector3d(0.073, -0.13, 0), own.requiredPos); // the first of the body's own
  EXPECT_EQ(Eigen::Vector3d(0.2, 0.1, 0), own.stanceFootMax);
  EXPECT_EQ(Types::LFOOT, own.swingFoot);
  EXPECT_EQ(0.1, own.minSpeed);
  EXPECT_EQ(Eigen::Vector3d(0, -0.2, 0), gait.getKicks()[1].requiredPos);
  EXPECT_EQ(0.4, gait.getKicks()[1].minSpeed);
}

// A body's own numbers for the gait (a motion of the gait's id, as its motions file gives them)
// replace the shared element's; the rest holds.
TEST_F(IKLocus, ABodysOwnNumbersForTheGaitReplaceTheShared) {
  scene.configure(GaitScene::gait("iklocus", "<offsety>-0.02</offsety><period>0.4</period>"),
                  GaitScene::defaultKicks(), "<motion id='g'><period>0.8</period></motion>");
  testing::internal::CaptureStdout();
  IKLocusGaitGenerator gait("g");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Eigen::Vector3d(0, -0.02, -0.2), gait.neutral());
  step(scene, gait, farAhead);
  EXPECT_NEAR(M_PI / 20, gait.getPhase(), 1e-12); // the body's period of 0.8 s
}

TEST_F(IKLocus, BrokenConfigurationIsAStartUpError) {
  std::string const right = GaitScene::kick("r", "right", "0 1", "0 -0.2", "0 0", "0 0");
  struct Case {
    std::string gait, kicks, error;
  } const cases[] = {
      {"<period>0</period>", "", "/period must be above 0"},
      {"<startuptime>-1</startuptime>", "", "/startuptime must be above 0"},
      {"<doublesupportratio>1.5</doublesupportratio>", "", "/doublesupportratio must be between 0 and 1"},
      {"<slowdowndistance>0.1</slowdowndistance>", "", "/slowdowndistance must be above /stopdistance"},
      {"<stopdistance>-0.1</stopdistance>", "", "/slowdowndistance must be above /stopdistance"},
      {"<slowdowndistance>1000</slowdowndistance>", "", "/slowdowndistance must be above /stopdistance"},
      {"<turnslowdown>-0.1</turnslowdown>", "", "/turnslowdown must be between 0 and 1"},
      {"<turnslowdown>1.5</turnslowdown>", "", "/turnslowdown must be between 0 and 1"},
      {"<backwardshare>1.5</backwardshare>", "", "/backwardshare must be between 0 and 1"},
      {"<stepshrink>-0.1</stepshrink>", "", "/stepshrink must be between 0 and 1"},
      {"<stepshrink>1.5</stepshrink>", "", "/stepshrink must be between 0 and 1"},
      {"<maxturnangle>12</maxturnangle><turnatspeed>13</turnatspeed>", "",
       "/turnatspeed must be between 0 and /maxturnangle"},
      {"<turnatspeed>-1</turnatspeed>", "", "/turnatspeed must be between 0 and /maxturnangle"},
      {"<keepside>-1</keepside>", "", "/keepside must be between 0 and 180"},
      {"", "<kicks/>", "(IKLocusGenerator) No kicks node found in configuration"},
      {"", "<kicks><kick id='k'><kickdir x='0' y='1'/></kick></kicks>", "kick[1] (id 'k') has no swingfoot"},
      {"",
       "<kicks>" + right + "<kick id='b'><swingfoot>left</swingfoot><brakedist>0</brakedist></kick></kicks>",
       "kick[2] (id 'b'): brakedist must be above 0"},
      {"", "<kicks><kick><swingfoot>left</swingfoot><startturndist>0.5</startturndist></kick></kicks>",
       "endturndist must be less than startturndist"},
      {"", "<kicks><kick><swingfoot>left</swingfoot><minspeed>1.5</minspeed></kick></kicks>",
       "minspeed must be between 0 and 1"},
      {"",
       "<kicks><kick><swingfoot>left</swingfoot><neardirectiongain>1.5</neardirectiongain></kick></kicks>",
       "neardirectiongain must not be above 1"},
  };
  for (Case const& c : cases) {
    scene.configure(GaitScene::gait("iklocus", c.gait),
                    c.kicks.empty() ? "<kicks>" + right + "</kicks>" : c.kicks);
    std::string error = errorOf([] { IKLocusGaitGenerator gait("g"); });
    EXPECT_NE(std::string::npos, error.find(c.error)) << c.gait << c.kicks << ": " << error;
  }

  scene.configure(GaitScene::gait("iklocus"), GaitScene::defaultKicks());
  EXPECT_NE(std::string::npos, errorOf([] { IKLocusGaitGenerator gait("g'] | //x['"); }).find("Apostrophe"));
  // The turn's hip angle divides by the hip yaw-pitch axis's z.
  scene.model().getJoint(Types::LLEG1)->d_axis = Eigen::Vector3d(1, 0, 0);
  EXPECT_NE(std::string::npos, errorOf([] { IKLocusGaitGenerator gait("g"); }).find("LLEG1"));
}

TEST_F(IKLocus, PhaseAdvancesATenthOfPiPerCycleAndSpeedRampsOverTheStartUpTime) {
  IKLocusGaitGenerator gait("g");
  EXPECT_EQ(0, gait.getLastTime());
  EXPECT_EQ(vorn::GaitGenerator::JointValues::Zero(), gait.getJointVelocities());
  for (int k = 1; k <= 70; ++k) {
    step(scene, gait, farAhead);
    EXPECT_NEAR(0, std::remainder(k * M_PI / 10 - gait.getPhase(), 2 * M_PI), 1e-9) << k;
    EXPECT_TRUE(gait.getPhase() >= 0 && gait.getPhase() < 2 * M_PI) << k;
    EXPECT_NEAR(std::min(1.0, 0.02 * k), gait.getSpeed(), 1e-9) << k;
    EXPECT_EQ(scene.now(), gait.getLastTime());
    if (k % 10 != 0) { // ten cycles per half cycle; the boundaries themselves are left to rounding
      EXPECT_EQ((k / 10) % 2, gait.getHalfCycle()) << k;
    }
    EXPECT_EQ(gait.getPhase() < M_PI ? Types::LEFT : Types::RIGHT, gait.getSwingFoot());
  }
}

TEST_F(IKLocus, APauseStartsTheGaitAgainFromStandingStill) {
  IKLocusGaitGenerator gait("g");
  for (int k = 0; k < 30; ++k)
    step(scene, gait, farAhead);
  ASSERT_NEAR(0.6, gait.getSpeed(), 1e-9);

  // 0.04 s later the gait goes on.
  scene.cycle(0.04);
  gait.generate(&farAhead);
  EXPECT_NEAR(0.64, gait.getSpeed(), 1e-9);

  // 0.06 s later it starts from rest: speed and phase from 0 by the (capped) step.
  scene.cycle(0.06);
  gait.generate(&farAhead);
  EXPECT_NEAR(0.05, gait.getSpeed(), 1e-9);
  EXPECT_NEAR(0.05 * 2 * M_PI / 0.4, gait.getPhase(), 1e-9);
  // The last step was planned in half cycle 1, so half cycle 0 plans at once: from the neutral stance.
  EXPECT_EQ(gait.neutral(), gait.getStep().leftStart);
  EXPECT_EQ(gait.neutral(), gait.getStep().rightStart);
  EXPECT_NEAR(0.06 * 0.05, gait.getStep().length, 1e-12);

  // The first cycle after a long idle clock (as the first message is) does not jump to full speed.
  scene.cycle(1000);
  gait.generate(&farAhead);
  EXPECT_NEAR(0.05, gait.getSpeed(), 1e-9);
}

TEST_F(IKLocus, FacingSidewaysTurnsATenthOfPiPerStep) {
  double const axisZ = scene.model().getJoint(Types::LLEG1)->d_axis.z();
  for (double x : {1.0, -1.0}) {
    IKLocusGaitGenerator gait("g");
    ASSERT_TRUE(scene.untilPlanned(gait, GaitParams::walk({0, 10, 0}, {x, 0, 0}), 1));
    EXPECT_NEAR(x * M_PI / 10, gait.getStep().turn, 1e-12);
    EXPECT_NEAR(-std::abs(std::asin(std::sin(M_PI / 10) / axisZ)), gait.getStep().hipYawPitch, 1e-12);
    scene.cycle(1); // a pause between the two gaits
  }
}

TEST_F(IKLocus, StraightAheadAtFullSpeedStepsSixCentimetres) {
  IKLocusGaitGenerator gait("g");
  // Past the start-up second, at the next start of half cycle 0.
  for (int k = 0; k < 50; ++k)
    step(scene, gait, farAhead);
  ASSERT_TRUE(scene.untilPlanned(gait, farAhead, 0));
  ASSERT_EQ(1.0, gait.getSpeed());
  IKLocusGaitGenerator::Step const& s = gait.getStep();
  EXPECT_NEAR(0.06, s.length, 1e-12);
  EXPECT_NEAR(0, s.side, 1e-12);
  EXPECT_NEAR(0.02, s.height, 1e-12);
  EXPECT_TRUE(s.leftEnd.isApprox(Eigen::Vector3d(0, 0.02, -0.2), 1e-12)) << s.leftEnd.transpose();
  EXPECT_TRUE(s.rightEnd.isApprox(Eigen::Vector3d(0, -0.04, -0.2), 1e-12)) << s.rightEnd.transpose();

  // Half cycle 0 ends with the feet there: the next step starts from them.
  ASSERT_TRUE(scene.untilPlanned(gait, farAhead, 1));
  EXPECT_TRUE(gait.getStep().leftStart.isApprox(Eigen::Vector3d(0, 0.02, -0.2), 1e-12));
  EXPECT_TRUE(gait.getStep().rightStart.isApprox(Eigen::Vector3d(0, -0.04, -0.2), 1e-12));
}

TEST_F(IKLocus, TheSwingFootLiftsOnlyAfterDoubleSupportAndPeaksAtThreeQuarters) {
  scene.configure(GaitScene::gait("iklocus", "<period>0.8</period>"), GaitScene::defaultKicks());
  IKLocusGaitGenerator gait("g");
  ASSERT_TRUE(scene.untilPlanned(gait, farAhead, 1));
  double const zBase = gait.getStep().zBase;
  double const height = gait.getStep().height;
  ASSERT_GT(height, 0);
  bool peaked = false;
  while (gait.getHalfCycle() == 1) {
    double f = std::fmod(gait.getPhase(), M_PI) / M_PI;
    double swing = gait.getRightAnkle().z(), support = gait.getLeftAnkle().z();
    EXPECT_EQ(zBase, support);
    if (f < 0.5 - 1e-9) {
      EXPECT_NEAR(zBase, swing, 1e-12) << f;
    }
    EXPECT_LE(swing, zBase + height + 1e-12);
    if (std::abs(f - 0.75) < 1e-9) {
      EXPECT_NEAR(zBase + height, swing, 1e-12);
      peaked = true;
    }
    step(scene, gait, farAhead);
  }
  EXPECT_TRUE(peaked);
}

TEST_F(IKLocus, ASidewaysStepToTheRightIsMadeOnlyInHalfCycleOne) {
  IKLocusGaitGenerator gait("g");
  GaitParams const right = GaitParams::walk({10, 0, 0}, {0, 1, 0});
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(scene.untilPlanned(gait, right, 1));
    double side = gait.getStep().side;
    EXPECT_GT(side, 0);
    EXPECT_NEAR(-side / 2, gait.getStep().leftEnd.x(), 1e-12);
    EXPECT_NEAR(side / 2, gait.getStep().rightEnd.x(), 1e-12);
    ASSERT_TRUE(scene.untilPlanned(gait, right, 0));
    EXPECT_GT(gait.getStep().side, 0);
    EXPECT_EQ(0, gait.getStep().leftEnd.x());
    EXPECT_EQ(0, gait.getStep().rightEnd.x());
  }
}

TEST_F(IKLocus, NearTheTargetTheWalkSlowsDownAndStands) {
  IKLocusGaitGenerator gait("g");
  for (int k = 0; k < 40; ++k)
    step(scene, gait, farAhead);
  step(scene, gait, GaitParams::walk({0, 0.2, 0}, {0, 1, 0}));
  EXPECT_NEAR(0.5, gait.getSpeed(), 1e-12);
  EXPECT_LT(gait.getPhase(), 2 * M_PI);

  step(scene, gait, GaitParams::walk({0.05, 0.08, 0}, {0, 1, 0})); // less than 0.1 m away
  EXPECT_EQ(2 * M_PI, gait.getPhase());
  // Walking on (once the speed has ramped above 0 again), the phase starts over in half cycle 0.
  step(scene, gait, farAhead);
  step(scene, gait, farAhead);
  EXPECT_LT(gait.getPhase(), M_PI / 2);

  // Configured: slowing down over a metre, stopping 0.2 m short.
  scene.configure(
      GaitScene::gait("iklocus", "<slowdowndistance>1.2</slowdowndistance><stopdistance>0.2</stopdistance>"),
      GaitScene::defaultKicks());
  IKLocusGaitGenerator slow("g");
  for (int k = 0; k < 40; ++k)
    step(scene, slow, farAhead);
  step(scene, slow, GaitParams::walk({0, 0.7, 0}, {0, 1, 0}));
  EXPECT_NEAR(0.5, slow.getSpeed(), 1e-12);
  step(scene, slow, GaitParams::walk({0, 0.19, 0}, {0, 1, 0}));
  EXPECT_EQ(2 * M_PI, slow.getPhase());
}

TEST_F(IKLocus, TurningHardSlowsTheWalkAndBackwardStepsAreShorter) {
  // A facing a quarter turn off turns the most, a tenth of pi a step (turn gain 0.2).
  scene.configure(GaitScene::gait("iklocus", "<maxturnangle>18</maxturnangle><turnslowdown>0.6</turnslowdown>"
                                             "<backwardshare>0.5</backwardshare>"),
                  GaitScene::defaultKicks());
  struct Case {
    Eigen::Vector3d face;
    double speed;
  } const cases[] = {
      {{0, 1, 0}, 1.0},                                                      // no turn: full speed
      {{1, 0, 0}, 0.4},                                                      // the largest turn: 1 - 0.6
      {{-1, 0, 0}, 0.4},                                                     // either way
      {{std::sin(M_PI / 4), std::cos(M_PI / 4), 0}, 1.0},                    // half the largest turn: none
      {{std::sin(3 * M_PI / 8), std::cos(3 * M_PI / 8), 0}, 1 - 0.6 * 0.25}, // three quarters
  };
  for (Case const& c : cases) {
    IKLocusGaitGenerator gait("g");
    GaitParams const request = GaitParams::walk({0, 10, 0}, c.face);
    for (int k = 0; k < 50; ++k)
      step(scene, gait, request);
    ASSERT_TRUE(scene.untilPlanned(gait, request, 0));
    EXPECT_NEAR(c.speed, gait.getSpeed(), 1e-9) << c.face.transpose();
    EXPECT_NEAR(0.06 * c.speed, gait.getStep().length, 1e-9) << c.face.transpose();
    scene.cycle(1); // a pause between the gaits
  }

  // Straight back at full speed: half a forward step's length (after a second of steps the
  // smoothed walking direction points backwards).
  IKLocusGaitGenerator gait("g");
  GaitParams const back = GaitParams::walk({0, -10, 0}, {0, 1, 0});
  for (int k = 0; k < 50; ++k)
    step(scene, gait, back);
  ASSERT_TRUE(scene.untilPlanned(gait, back, 0));
  ASSERT_EQ(1.0, gait.getSpeed());
  EXPECT_LT(gait.getStep().direction.y(), 0);
  EXPECT_NEAR(0.5 * 0.06 * gait.getStep().direction.y(), gait.getStep().length, 1e-9);
}

// A robot at full speed handed a facing a quarter turn off turns at most "/turnatspeed" in the next
// step, the limit growing to "/maxturnangle" as its steps slow down (to 1 - "/turnslowdown" = 0.4).
TEST_F(IKLocus, AfterAFastStepTheTurnGrowsOnlyAsTheStepsSlowDown) {
  struct Case {
    char const* numbers;
    /// Degrees, each step planned after the hand-over.
    std::vector<double> turns;
  } const cases[] = {
      {"", {12, 12, 12}},                            // no limit
      {"<turnatspeed>6</turnatspeed>", {6, 12, 12}}, // the speed cut at once
      {"<turnatspeed>6</turnatspeed><stepshrink>0.15</stepshrink>", {6, 7.5, 9, 10.5, 12, 12}}, // 0.15 a step
      {"<turnatspeed>0</turnatspeed>", {0, 12, 12}},
  };
  GaitParams const aside = GaitParams::walk({0, 10, 0}, {1, 0, 0});
  for (Case const& c : cases) {
    scene.configure(GaitScene::gait("iklocus", std::string("<maxturnangle>12</maxturnangle>"
                                                           "<turnslowdown>0.6</turnslowdown>") +
                                                   c.numbers),
                    GaitScene::defaultKicks());
    IKLocusGaitGenerator gait("g");
    for (int k = 0; k < 50; ++k)
      step(scene, gait, farAhead);
    ASSERT_TRUE(scene.untilPlanned(gait, farAhead, 0));
    ASSERT_EQ(1.0, gait.getForward());
    int half = 1;
    for (double turn : c.turns) {
      ASSERT_TRUE(scene.untilPlanned(gait, aside, half)) << c.numbers;
      EXPECT_NEAR(turn * M_PI / 180, gait.getStep().turn, 1e-9) << c.numbers << " " << turn;
      half = 1 - half;
    }
    scene.cycle(1); // a pause between the gaits
  }
}

// Near straight behind the facing's side flips with every glimpse; within "/keepside" the turn keeps
// the side of the last step.
TEST_F(IKLocus, NearStraightBehindTheTurnKeepsTheLastStepsSide) {
  auto facing = [](double degrees) {
    double const a = degrees * M_PI / 180;
    return Eigen::Vector3d(std::sin(a), std::cos(a), 0);
  };
  struct Case {
    char const* keep;
    double then;
    double sign;
  } const cases[] = {
      {"0", -170, -1},  // no keeping: the new side
      {"30", -170, 1},  // kept
      {"30", -140, -1}, // beyond the kept range
      {"30", 10, 1},    // ahead the facing's own side
      {"30", -10, -1},
  };
  for (Case const& c : cases) {
    scene.configure(GaitScene::gait("iklocus", std::string("<keepside>") + c.keep + "</keepside>"),
                    GaitScene::defaultKicks());
    IKLocusGaitGenerator gait("g");
    ASSERT_TRUE(scene.untilPlanned(gait, GaitParams::walk({0, 10, 0}, facing(170)), 0));
    ASSERT_GT(gait.getStep().turn, 0);
    ASSERT_TRUE(scene.untilPlanned(gait, GaitParams::walk({0, 10, 0}, facing(c.then)), 1));
    EXPECT_EQ(c.sign, gait.getStep().turn < 0 ? -1 : 1) << c.keep << " " << c.then;
    scene.cycle(1); // a pause between the gaits
  }
}

// Handed a near target at full speed, the walk's step shrinks by at most "/stepshrink" of a full
// step each step; one within the stop distance it runs on past, standing once the steps are short.
TEST_F(IKLocus, AWalkHandedANearTargetAtFullSpeedShrinksItsStepsByAtMostTheConfiguredShare) {
  struct Case {
    char const* shrink;
    double ahead;
    /// The forward part (of a full step) of each step planned after the hand-over; then it stands.
    std::vector<double> steps;
  } const cases[] = {
      {"0", 0.2, {0.5, 0.5, 0.5}},     // no limit: at once the distance's speed
      {"0.25", 0.2, {0.75, 0.5, 0.5}}, // down to the distance's speed a quarter a step
      {"0", 0.05, {}},                 // within the stop distance: stands at once
      {"0.25", 0.05, {0.75, 0.5, 0.25}},
  };
  for (Case const& c : cases) {
    scene.configure(GaitScene::gait("iklocus", std::string("<stepshrink>") + c.shrink + "</stepshrink>"),
                    GaitScene::defaultKicks());
    IKLocusGaitGenerator gait("g");
    for (int k = 0; k < 50; ++k)
      step(scene, gait, farAhead);
    ASSERT_TRUE(scene.untilPlanned(gait, farAhead, 0));
    ASSERT_EQ(1.0, gait.getSpeed());
    GaitParams const near = GaitParams::walk({0, c.ahead, 0}, {0, 1, 0});
    std::vector<double> steps;
    for (int half = 1; steps.size() < c.steps.size() + 1; half = 1 - half) {
      if (!scene.untilPlanned(gait, near, half))
        break;
      steps.push_back(gait.getStep().length / 0.06);
    }
    ASSERT_GE(steps.size(), c.steps.size()) << c.shrink << " " << c.ahead;
    for (std::size_t i = 0; i < c.steps.size(); ++i)
      EXPECT_NEAR(c.steps[i], steps[i], 1e-9) << c.shrink << " " << c.ahead << " step " << i;
    if (c.ahead < 0.1) {
      EXPECT_EQ(c.steps.size(), steps.size()) << c.shrink; // no step more: it stands
      EXPECT_EQ(2 * M_PI, gait.getPhase()) << c.shrink;
      EXPECT_EQ(0, gait.getForward()) << c.shrink;
    }
    scene.cycle(1); // a pause between the gaits
  }
}

TEST_F(IKLocus, StandMovesEveryJointATenthOfTheWayToTheStance) {
  IKLocusGaitGenerator gait("g");
  vorn::GaitGenerator::JointValues current = vorn::GaitGenerator::JointValues::Constant(0.3);
  scene.setJoints(current);
  step(scene, gait, GaitParams::stand());

  testing::internal::CaptureStdout();
  vorn::Util::LegAngles leg = vorn::Util::jointAnglesForAnklePos(gait.neutral(), Types::LEFT, 0);
  testing::internal::GetCapturedStdout();
  vorn::GaitGenerator::JointValues stance = vorn::GaitGenerator::JointValues::Zero();
  for (int first : {Types::LLEG1, Types::RLEG1}) {
    stance(first + 1) = leg(1);
    stance(first + 2) = leg(2);
    stance(first + 3) = leg(3);
    stance(first + 4) = -(leg(1) + leg(3));
  }
  stance(Types::LARM1) = stance(Types::RARM1) = -M_PI / 2;
  vorn::GaitGenerator::JointValues expected = 0.1 * (stance - current);
  EXPECT_TRUE(gait.getJointVelocities().isApprox(expected, 1e-12))
      << gait.getJointVelocities().transpose() << "\n"
      << expected.transpose();
  // Head and ankle rolls go to 0.
  EXPECT_NEAR(-0.03, gait.getJointVelocities()(Types::HEAD1), 1e-12);
  EXPECT_NEAR(-0.03, gait.getJointVelocities()(Types::LLEG6), 1e-12);
  EXPECT_EQ(2 * M_PI, gait.getPhase());
  EXPECT_EQ(scene.now(), gait.getLastTime());
}

TEST_F(IKLocus, FedBackThroughTheBodyTheAnklesFollowTheLocus) {
  // Without the torso's lean the legs' angles alone place the ankles.
  scene.configure(GaitScene::gait("iklocus", "<leanfix>0</leanfix><leanvel>0</leanvel>"),
                  GaitScene::defaultKicks());
  IKLocusGaitGenerator gait("g");
  GaitParams const curve = GaitParams::walk({3, 10, 0}, {1, 0.5, 0});
  double lifted = 0, turned = 0;
  for (int k = 0; k < 80; ++k) {
    step(scene, gait, curve);
    scene.follow(gait);
    EXPECT_LT((scene.ankle(Types::LEFT) - gait.getLeftAnkle()).norm(), 1e-3) << k;
    EXPECT_LT((scene.ankle(Types::RIGHT) - gait.getRightAnkle()).norm(), 1e-3) << k;
    lifted =
        std::max(lifted, std::max(gait.getLeftAnkle().z(), gait.getRightAnkle().z()) - gait.neutral().z());
    turned = std::min(turned, scene.joints()(Types::LLEG1));
  }
  // The walk did lift its feet and turn its hips.
  EXPECT_GT(lifted, 0.005);
  EXPECT_LT(turned, -0.05);
}

TEST_F(IKLocus, ADribbleToTheAgentsOwnPositionKeepsGoing) {
  IKLocusGaitGenerator gait("g");
  for (int k = 0; k < 40; ++k) {
    step(scene, gait, GaitParams::dribble({0, 0, 0}, {0, 0, 0}));
    ASSERT_TRUE(gait.getJointVelocities().allFinite());
  }
  EXPECT_GT(gait.getSpeed(), 0.5); // no stop while dribbling
  EXPECT_TRUE(gait.getStep().direction.isApprox(Eigen::Vector3d(0, 1, 0), 1e-12));
}

} // namespace
