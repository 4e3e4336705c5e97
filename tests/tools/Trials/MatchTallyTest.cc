// How the match trial follows falls, get-ups and the ball through the monitor's scenes.
#include "trials/MatchTally.hh"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace trials;

namespace {

Robot robot(Side side, int unum, double x, double y, double heading = 0, double up = 1, double forward = 0) {
  Robot r;
  r.forward = forward;
  r.side = side;
  r.unum = unum;
  r.torso = {x, y, up > 0.5 ? 0.35 : 0.1};
  r.head = {x, y, up > 0.5 ? 0.55 : 0.1};
  r.heading = heading;
  r.up = up;
  return r;
}

/// A small match: the monitor's scenes, one every 0.04 s, made up as the test goes.
struct Game {
  MatchTally tally;
  Scene scene;

  /// Shows the robots as they are for the given seconds.
  void show(std::vector<Robot> robots, double seconds) {
    scene.robots = std::move(robots);
    for (int i = 0; i < static_cast<int>(seconds / Scene::s_step + 0.5); ++i) {
      ++scene.count;
      tally.see(scene);
    }
  }
};

TEST(MatchTally, AFallRecordsWhereWhenWhatWasNearAndHowLongItLay) {
  Game game;
  game.scene.ball = {1, 0, 0.04};
  // Shirt 5 walks toward the ball at 0.5 m/s turning left at 45 degrees a second; a team-mate 0.6 m
  // from where it falls, an opponent further.
  Robot mate = robot(Side::Left, 4, 0.5, 0.6);
  Robot opponent = robot(Side::Right, 2, 2, 0);
  game.show({robot(Side::Left, 5, 0, 0), mate, opponent}, 1.0);
  for (int i = 1; i <= 25; ++i)
    game.show({robot(Side::Left, 5, 0.02 * i, 0, M_PI / 4 * 0.04 * i), mate, opponent}, 0.04);
  // Down for two seconds (half up on the way counts as the same fall), then standing.
  game.show({robot(Side::Left, 5, 0.5, 0, 0, 0.1), mate, opponent}, 1.0);
  game.show({robot(Side::Left, 5, 0.5, 0, 0, 0.7), mate, opponent}, 0.4);
  game.show({robot(Side::Left, 5, 0.5, 0, 0, 0.2), mate, opponent}, 0.6);
  game.show({robot(Side::Left, 5, 0.5, 0, 0, 0.95), mate, opponent}, 1.0);
  game.tally.finish();

  ASSERT_EQ(1u, game.tally.falls().size());
  FallRecord const& fall = game.tally.falls()[0];
  EXPECT_EQ(Side::Left, fall.side);
  EXPECT_EQ(5, fall.unum);
  EXPECT_NEAR(2.0, fall.at, 0.05);
  EXPECT_NEAR(0.5, fall.where.x, 1e-9);
  EXPECT_NEAR(0.5, fall.ballDistance, 1e-9);
  EXPECT_NEAR(0.6, fall.nearestRobot, 1e-9);
  EXPECT_TRUE(fall.nearestIsTeamMate);
  EXPECT_NEAR(0.5, fall.speed, 0.01);
  EXPECT_NEAR(45, fall.turnRate, 1);
  // Along x while it faced 45 degrees left of x at the end.
  EXPECT_NEAR(-45, fall.walkAngle, 1);
  EXPECT_EQ(FallRecord::End::Up, fall.end);
  EXPECT_NEAR(2.0, fall.downSeconds, 0.05);
  std::string const line = describe(fall);
  EXPECT_NE(std::string::npos, line.find("on its side, up after 2.00 s")) << line;

  FallFigures const team = game.tally.team(Side::Left);
  EXPECT_EQ(1, team.falls);
  EXPECT_EQ(1, team.getUps);
  EXPECT_EQ((std::vector<double>{fall.downSeconds}), team.upAfter);
  EXPECT_EQ(0, game.tally.team(Side::Right).falls);
  EXPECT_EQ(0, game.tally.player(Side::Left, 4).falls);
}

// A get-up that sits the torso upright for a moment on its way into a fold has not stood the robot
// up; standing a second has, counted from when it stood, and a fall after that is a new one.
TEST(MatchTally, AFallEndsOnlyOnceTheRobotHasStoodForASecond) {
  Game game;
  game.show({robot(Side::Left, 3, 0, 0)}, 1.0);
  game.show({robot(Side::Left, 3, 0, 0, 0, 0.1, -1)}, 1.0);
  game.show({robot(Side::Left, 3, 0, 0)}, 0.6);
  game.show({robot(Side::Left, 3, 0, 0, 0, 0.1, -1)}, 0.4);
  game.show({robot(Side::Left, 3, 0, 0)}, 1.2);
  game.show({robot(Side::Left, 3, 0, 0, 0, 0.1, -1)}, 1.0);
  game.show({robot(Side::Left, 3, 0, 0)}, 2.0);
  game.tally.finish();

  ASSERT_EQ(2u, game.tally.falls().size());
  FallRecord const& first = game.tally.falls()[0];
  EXPECT_NEAR(1.0, first.at, 0.05);
  EXPECT_EQ(FallRecord::End::Up, first.end);
  EXPECT_NEAR(2.0, first.downSeconds, 0.05);
  FallRecord const& second = game.tally.falls()[1];
  EXPECT_NEAR(4.2, second.at, 0.05);
  EXPECT_EQ(FallRecord::End::Up, second.end);
  EXPECT_NEAR(1.0, second.downSeconds, 0.05);
  EXPECT_EQ(2, game.tally.team(Side::Left).getUps);
}

// Every get-up ends face down before it stands: how the robot lay is how it first came to lie flat.
TEST(MatchTally, HowItLayIsHowItFirstCameToLieNotTheGetUpsLastPose) {
  Game game;
  game.show({robot(Side::Left, 3, 0, 0)}, 1.0);
  // Tipping backwards (half way down, not yet flat), on its back, then folded face down by the get-up.
  game.show({robot(Side::Left, 3, 0, 0, 0, 0.45, 0.8)}, 0.2);
  game.show({robot(Side::Left, 3, 0, 0, 0, 0.1, 1)}, 1.0);
  game.show({robot(Side::Left, 3, 0, 0, 0, 0.1, -1)}, 1.0);
  game.show({robot(Side::Left, 3, 0, 0)}, 1.2);
  // Tipping forwards but caught before lying flat: the last pose down.
  game.show({robot(Side::Left, 3, 0, 0, 0, 0.45, -0.85)}, 0.5);
  game.show({robot(Side::Left, 3, 0, 0)}, 1.2);
  game.tally.finish();

  ASSERT_EQ(2u, game.tally.falls().size());
  EXPECT_STREQ("back", game.tally.falls()[0].lying);
  EXPECT_STREQ("front", game.tally.falls()[1].lying);
}

TEST(MatchTally, AFallNobodyGotUpFromEndsWhenTheRefereeMovesItOrTheGameEnds) {
  Game game;
  game.show({robot(Side::Left, 2, -5, 0), robot(Side::Right, 2, 5, 0)}, 1.0);
  game.show({robot(Side::Left, 2, -5, 0, 0, 0, -1), robot(Side::Right, 2, 5, 0, 0, 0, 1)}, 3.0);
  // Left 2 is put beside the field still lying, and stands there later: neither a get-up nor a
  // second fall. Right 2 lies on its back to the end.
  game.show({robot(Side::Left, 2, -5, 10.5, 0, 0, -1), robot(Side::Right, 2, 5, 0, 0, 0, 1)}, 1.0);
  game.show({robot(Side::Left, 2, -5, 10.5), robot(Side::Right, 2, 5, 0, 0, 0, 1)}, 1.0);
  game.tally.finish();

  ASSERT_EQ(2u, game.tally.falls().size());
  EXPECT_STREQ("front", game.tally.falls()[0].lying);
  EXPECT_STREQ("back", game.tally.falls()[1].lying);
  FallFigures const left = game.tally.team(Side::Left);
  EXPECT_EQ(1, left.falls);
  EXPECT_EQ(0, left.getUps);
  EXPECT_EQ(1, left.moved);
  EXPECT_NEAR(3.0, left.longestDown, 0.05);
  FallFigures const right = game.tally.team(Side::Right);
  EXPECT_EQ(1, right.falls);
  EXPECT_EQ(1, right.stillDown);
  EXPECT_NEAR(5.0, right.longestDown, 0.05);
  EXPECT_TRUE(right.upAfter.empty());
}

TEST(MatchTally, TheBallsTravelLeavesOutTheServersJitter) {
  Game game;
  game.scene.ball = {0, 0, 0.04};
  game.show({}, 0.04);
  // 2 mm back and forth a hundred times, then 3 m in steps of 5 cm.
  for (int i = 0; i < 100; ++i) {
    game.scene.ball.x = i % 2 ? 0.002 : 0;
    game.show({}, 0.04);
  }
  for (int i = 1; i <= 60; ++i) {
    game.scene.ball.x = 0.05 * i;
    game.show({}, 0.04);
  }
  EXPECT_NEAR(3.0, game.tally.ballTravel(), 0.01);
}

TEST(MatchTally, BallRunsGoFromRestToRestWithThePlayerNearTheStartAndTheRefereesPlacingIsNone) {
  Game game;
  game.scene.playMode = playModeNumber("PlayOn");
  game.scene.ball = {0, 0, 0.04};
  std::vector<Robot> const robots = {robot(Side::Left, 11, -0.2, 0.05), robot(Side::Right, 3, 1, 0)};
  game.show(robots, 1.0);
  // A kick of 2 m slowing down over a second, a short stop, then a push of 10 cm (too short to count).
  for (int i = 1; i <= 25; ++i) {
    game.scene.ball.x = 2 - 2 * (1 - i / 25.0) * (1 - i / 25.0);
    game.show(robots, 0.04);
  }
  game.show(robots, 0.4);
  for (int i = 1; i <= 5; ++i) {
    game.scene.ball.x = 2 + 0.02 * i;
    game.show(robots, 0.04);
  }
  game.show(robots, 0.4);
  // A goal: the referee puts the ball back on the centre spot.
  game.scene.playMode = playModeNumber("Goal_Left");
  game.scene.scoreLeft = 1;
  game.show(robots, 0.2);
  game.scene.ball = {0, 0, 0.04};
  game.scene.playMode = playModeNumber("KickOff_Right");
  game.show(robots, 1.0);

  ASSERT_EQ(1u, game.tally.ballMoves().size());
  BallMove const& kick = game.tally.ballMoves()[0];
  EXPECT_NEAR(1.0, kick.at, 0.05);
  EXPECT_NEAR(0, kick.from.x, 1e-9);
  EXPECT_NEAR(2.0, kick.to.x, 0.01);
  EXPECT_EQ(Side::Left, kick.side);
  EXPECT_EQ(11, kick.unum);
  EXPECT_NEAR(std::hypot(0.2, 0.05), kick.nearest, 1e-9);
  EXPECT_NE(std::string::npos, describe(kick).find(" 2.00 m ")) << describe(kick);

  std::vector<std::string> modes;
  for (ModeChange const& change : game.tally.modes())
    modes.push_back(std::string(playModeName(change.playMode)) + " " + std::to_string(change.scoreLeft));
  EXPECT_EQ((std::vector<std::string>{"PlayOn 0", "Goal_Left 1", "KickOff_Right 1"}), modes);
}

} // namespace
