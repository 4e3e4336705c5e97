#include "Behavior/Pass/Pass.hh"

#include "Math/Math.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::PlayerScene;
using V = Eigen::Vector3d;

namespace {

/// Field azimuths of the passes below: along +x (toward their goal) and along +y.
double const toTheirGoal = -M_PI / 2;
double const toTheLeft = 0;

/// The agent (whose own record never counts) stands aside at (-5, -5).
class PassScoreTest : public ::testing::Test {
protected:
  PassScoreTest() { scene.me(-5, -5); }

  double score(double a, V const& from = V::Zero(), double d = 4, double lead = 1) {
    return vorn::Pass::calculatePassAngleScore(a, lead, from, d, receiver);
  }

  PlayerScene scene;
  nalt::rf<nalt::PlayerInfo> receiver;
};

} // namespace

TEST_F(PassScoreTest, AReceiverNearTheLeadPointScoresAndOpponentsNearTheTargetCutItBack) {
  // Along +x from the centre: target (4, 0), the receiver looked for at (3, 0).
  nalt::rf<nalt::PlayerInfo> mate = scene.mate(3, 3, 1);
  EXPECT_DOUBLE_EQ((2 - 1) * 0.5, score(toTheirGoal));
  EXPECT_EQ(mate, receiver);

  // An opponent 2 m beyond the target: the nearer-player ratio sqrt(2) takes off a little.
  scene.opponent(5, 6, 0);
  EXPECT_NEAR(0.5 - (2 / std::sqrt(2.0) - 1) * 0.5, score(toTheirGoal), 1e-12);
  // 1 m beyond it, nearer the target than the receiver: nothing left, the receiver still named.
  scene.opponent(5, 5, 0);
  EXPECT_EQ(0, score(toTheirGoal));
  EXPECT_EQ(mate, receiver);
  // Farther from the start than the pass is long: only its nearness to the target counts.
  scene.opponent(5).dead();
  scene.opponent(6, 0, 5);
  EXPECT_DOUBLE_EQ(-(2 - 1) * 0.5 * 1.5, score(toTheLeft));
}

TEST_F(PassScoreTest, OpponentsOnThePathBlockIt) {
  // Along +y from the centre (an exact line: the distance from it is the x offset).
  struct Case {
    double x, y;
    bool lying;
    bool blocked;
  } const cases[] = {
      {0.4, 2, false, true},                                 // exactly on the path's edge
      {0.4000001, 2, false, false},                          // just off it
      {0.6, 2, true, true},                                  // a lying opponent's legs reach farther
      {0.6000001, 2, true, false},  {0.1, -1, false, false}, // behind the start, however close to the line
  };
  for (Case const& c : cases) {
    scene.opponent(5, c.x, c.y).lying(c.lying);
    scene.mate(3, -1, 3.8);
    double s = score(toTheLeft);
    if (c.blocked) {
      EXPECT_EQ(0, s) << c.x << "," << c.y;
      EXPECT_FALSE(receiver) << c.x << "," << c.y;
    } else {
      EXPECT_NE(0, s) << c.x << "," << c.y;
    }
  }
}

TEST_F(PassScoreTest, PenaltiesAndWhoCounts) {
  double const window = 0.3490658503988659;
  // An opponent ahead within 20 degrees of the pass but off its path.
  scene.opponent(5, 0.5, 3);
  double u = std::abs(nalt::Math::normalizeAngle(toTheLeft - nalt::Math::cartesianToPolar(V(0.5, 3, 0))(1)));
  EXPECT_NEAR(-(window - u) / window, score(toTheLeft), 1e-12);
  // Lying there, its legs reach into the path: blocked.
  scene.opponent(5).lying();
  EXPECT_EQ(0, score(toTheLeft));
  scene.opponent(5).dead();

  // A lying team-mate 1 m from the target.
  scene.mate(4, 1, 4).lying();
  EXPECT_NEAR(-(1.5 - 1) / 1.5, score(toTheLeft), 1e-12);
  EXPECT_FALSE(receiver);
  scene.mate(4).dead();
  // A team-mate standing 0.2 m beside the path: in the way, and no receiver.
  scene.mate(4, 0.2, 2).lying(false);
  EXPECT_NEAR(-(0.4 - 0.2) / 0.4, score(toTheLeft), 1e-9);
  EXPECT_FALSE(receiver);
  scene.mate(4).dead();
  // The keeper never receives; a team-mate far from the lead point is named but scores nothing and
  // leaves the ratio alone (the opponent at the target would otherwise zero it).
  scene.mate(1, -1, 4);
  nalt::rf<nalt::PlayerInfo> far = scene.mate(6, 4, 4);
  scene.opponent(5, 8, 4).lying(false);
  EXPECT_DOUBLE_EQ(0, score(toTheLeft));
  EXPECT_EQ(far, receiver);
  scene.opponent(5, 0, 5);
  EXPECT_DOUBLE_EQ(-(2 - 1) * 0.75, score(toTheLeft));
}

TEST_F(PassScoreTest, PassesThatLeaveTheFieldOrHaveNoLengthScoreNothing) {
  scene.mate(3, 13, 1);
  // From (10.4, 0) the target is (14.4, 0), inside the field shrunk by 0.5; from (10.6, 0) it is not.
  EXPECT_GT(score(toTheirGoal, V(10.4, 0, 0)), 0);
  EXPECT_EQ(0, score(toTheirGoal, V(10.6, 0, 0)));
  EXPECT_FALSE(receiver);
  EXPECT_EQ(0, score(toTheirGoal, V(10.4, 0, 0), 0));
  EXPECT_FALSE(receiver);
  EXPECT_EQ(0, score(NAN));
}
