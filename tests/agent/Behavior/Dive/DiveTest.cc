/*
 * Checks when the keeper's Dive may start. The ball must pass the agent on the configured side, at
 * a distance inside the band of the configured dive type, and the situation must be a real shot:
 * play running, agent in our penalty area, a seen opponent upfield. inBand is tested alone for the
 * band limits, the fixture tests the whole decision, and the last test uses a field player to see
 * the warning.
 */
#include "Behavior/Dive/Dive.hh"

#include "support/PlayerScene.hh"
#include "support/Skills.hh"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using testsupport::PlayerScene;

namespace {

/// Our keeper (shirt 1) in our penalty area facing their goal, an opponent upfield; the ball rolls
/// straight at our goal, passing the keeper `beside` metres to its left (negative: right).
class DiveTest : public ::testing::Test {
protected:
  DiveTest() : scene(1) {
    scene.me(-14, 0);
    scene.opponent(9, -5, 0);
    shot(0.7);
  }

  // The ball rolls parallel to the x axis from 1 m in front of the keeper, so its path passes the
  // keeper at exactly the absolute value of beside.
  void shot(double beside) { scene.ball(-13, beside).velocity(-3, 0); }

  nalt::rf<vorn::Dive> dive(int side, int type) {
    testsupport::useSkillConf("Dive", "<side>" + std::to_string(side) + "</side><type>" +
                                          std::to_string(type) + "</type>");
    return new vorn::Dive("skill", "tree");
  }

  // Captures the output of a single decision; out and err are overwritten by each call. Both
  // captures must be ended here, since GoogleTest allows only one at a time for each stream.
  bool capable(nalt::Behavior& skill) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bool result = testsupport::capableNow(skill);
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return result;
  }

  PlayerScene scene;
  std::string out, err;
};

} // namespace

TEST(DiveBands, FollowTheRuleTable) {
  // Type 2 takes the 0.6 m path too: only its gap (0.6, 0.8) and the near limit below 0.6 exclude.
  struct Case {
    int type;
    double k;
    bool fits;
  } const cases[] = {
      {0, 0.59, false},  {0, 0.6, true},    {0, 0.7, true},  {0, 0.8, true},   {0, 0.81, false},
      {1, 0.07, false},  {1, 0.08, true},   {1, 0.6, true},  {1, 0.61, false}, {1, 0.9, false},
      {2, 0.59, false},  {2, 0.6, true},    {2, 0.7, false}, {2, 0.8, true},   {2, 1.0, true},
      {2, 1.01, false},  {3, 0.079, false}, {3, 0.08, true}, {3, 0.7, true},   {3, 1.0, true},
      {-1, 1.01, false},
  };
  for (Case const& c : cases)
    EXPECT_EQ(c.fits, vorn::Dive::inBand(c.type, c.k)) << "type " << c.type << ", " << c.k << " m";
}

TEST_F(DiveTest, ASideAndABandOfTheBallsPath) {
  // Side 0 is left, 1 is right and 2 accepts either.
  EXPECT_EQ(0, dive(0, 0)->getSide());
  // 0.7 m to the left.
  EXPECT_TRUE(capable(*dive(0, 0)));
  // The decision prints the passing distance it measured, which shows that the band is tested
  // against 0.7.
  EXPECT_EQ("PassAt.norm: 0.700000\n", out);
  EXPECT_EQ("", err);
  EXPECT_FALSE(capable(*dive(1, 0)));
  EXPECT_TRUE(capable(*dive(2, 0)));
  EXPECT_FALSE(capable(*dive(0, 1)));
  // 0.3 m to the right.
  shot(-0.3);
  EXPECT_TRUE(capable(*dive(1, 1)));
  EXPECT_FALSE(capable(*dive(0, 1)));
  // 0.05 m: too close for every dive.
  shot(0.05);
  // Side 2 rules out the side as the reason; 0.05 m is below even the 0.08 m limit of types 1 and
  // 3.
  for (int type : {0, 1, 2, 3})
    EXPECT_FALSE(capable(*dive(2, type))) << type;
}

TEST_F(DiveTest, OnlyForAShotFromUpfieldInOurPenaltyArea) {
  nalt::rf<vorn::Dive> skill = dive(0, 0);
  struct Case {
    char const* what;
    std::function<void()> arrange;
  } const cases[] = {
      {"their goal kick", [&] { scene.playMode(nalt::Types::GOAL_KICK_THEM); }},
      {"our goal kick", [&] { scene.playMode(nalt::Types::GOAL_KICK_US); }},
      {"outside our penalty area", [&] { scene.me(-13, 0); }},
      {"no opponent upfield of the ball", [&] { scene.opponent(9, -14, 3); }},
      {"the opponent upfield is not seen", [&] { scene.opponent(9).dead(); }},
      // Comes to rest 0.1 m behind the agent.
      {"ball stops too early", [&] { scene.ball(-13, 0.7).velocity(-1.65, 0); }},
      {"ball already behind the agent", [&] { scene.ball(-14.1, 0.7).velocity(-3, 0); }},
      {"ball at the agent", [&] { scene.ball(-13.9, 0.1).velocity(-3, 0); }},
  };
  // Every case starts again from a scene that is accepted, so its one change is what causes the
  // refusal. The play mode and the dead opponent would otherwise carry over into later cases.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    scene.playMode(nalt::Types::PLAY_ON);
    scene.me(-14, 0);
    scene.opponent(9, -5, 0);
    shot(0.7);
    ASSERT_TRUE(capable(*skill));
    c.arrange();
    EXPECT_FALSE(capable(*skill));
  }
}

TEST(DiveWarning, ANonKeeperIsWarnedEachTimeAndTheDecisionGoesOn) {
  // Not the fixture, whose agent is the keeper: this one wears shirt 4.
  PlayerScene scene(4);
  scene.me(-14, 0);
  scene.opponent(9, -5, 0);
  scene.ball(-13, 0.7).velocity(-3, 0);
  testsupport::useSkillConf("Dive");
  nalt::rf<vorn::Dive> skill = new vorn::Dive("skill", "tree");
  // Two rounds show that the warning is not limited to the first decision. The captured standard
  // output is dropped, as only the warning matters here.
  for (int i = 0; i < 2; ++i) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(testsupport::capableNow(*skill));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ("Non-keeper using Dive behavior!\n", testing::internal::GetCapturedStderr());
  }
}
