#include "ApproachWalk/ApproachWalk.hh"

#include "Behavior/Behavior.hh"
#include "support/ConfText.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

using V = Eigen::Vector3d;

namespace {

vorn::ApproachWalk const walk{0.5, 0.3, 1.0, 0.5};

struct Result {
  double speed;
  V faceDir;
};

Result toward(V const& target, V const& finalDir) {
  Result r{};
  walk.toward(target, finalDir, r.speed, r.faceDir);
  return r;
}

} // namespace

TEST(ApproachWalk, FullSpeedFacingTheWayFarAwaySlowAndTurnedNearTheTarget) {
  V const right(1, 0, 0);
  struct Case {
    double distance;
    double speed;
    double turn; // share of the walking direction in the facing
  } const cases[] = {
      {3, 1, 1},                  // beyond both: walks at full speed facing the way
      {1, 1, 1},                  // at the start-turn distance: still facing the way
      {0.75, 1, 0.5},             // half turned
      {0.5, 1, 0},                // at the fully-turned distance: the final direction
      {0.25, 0.3 + 0.7 * 0.5, 0}, // half the brake distance: half way down to the minimum speed
      {0, 0.3, 0},                // at the target: the minimum speed
  };
  for (Case const& c : cases) {
    Result r = toward(V(0, c.distance, 0), 2 * right);
    EXPECT_NEAR(c.speed, r.speed, 1e-12) << c.distance;
    V expected = right + c.turn * (V(0, 1, 0) - right);
    EXPECT_TRUE((r.faceDir - expected).norm() < 1e-12) << c.distance << ": " << r.faceDir.transpose();
  }
  // Between the turn distances the blend is straight, not normalised: shorter than 1.
  EXPECT_LT(toward(V(0, 0.75, 0), right).faceDir.norm(), 0.99);
}

TEST(ApproachWalk, WithoutADirectionItFacesTheOtherOne) {
  // At the target: the final direction. Without a final direction: the way. With neither: ahead.
  EXPECT_EQ(V(0.6, 0.8, 0), toward(V::Zero(), V(3, 4, 0)).faceDir);
  EXPECT_EQ(V(-1, 0, 0), toward(V(-0.3, 0, 0), V::Zero()).faceDir);
  EXPECT_EQ(V(0, 1, 0), toward(V::Zero(), V::Zero()).faceDir);
  Result r = toward(V(NAN, 1, 0), V(NAN, 0, 0));
  EXPECT_TRUE(r.faceDir.allFinite());
  EXPECT_TRUE(std::isfinite(r.speed));
}

TEST(ApproachWalk, RangeFraction) {
  EXPECT_EQ(0.25, vorn::ApproachWalk::rangeFraction(1.5, 1, 3));
  EXPECT_EQ(0, vorn::ApproachWalk::rangeFraction(-2, 1, 3));
  EXPECT_EQ(1, vorn::ApproachWalk::rangeFraction(7, 1, 3));
  for (double upper : {1.0, 0.5}) {
    try {
      vorn::ApproachWalk::rangeFraction(0.7, 1, upper);
      ADD_FAILURE() << upper;
    } catch (std::runtime_error const& e) {
      EXPECT_STREQ("lower must be less than upper", e.what());
    }
  }
}

TEST(ApproachWalk, ReadFromTheBehavioursParameters) {
  auto read = [](std::string const& params) {
    testsupport::useConf("<conf><behavior-tree id='t'><behaviors><behavior id='b' type='X'><param>" + params +
                         "</param></behavior></behaviors></behavior-tree></conf>");
    nalt::Behavior behavior("X", "b", "t");
    return vorn::ApproachWalk::read(behavior, "Owner");
  };
  vorn::ApproachWalk defaults = read("");
  EXPECT_EQ(0.5, defaults.brakeDist);
  EXPECT_EQ(0.3, defaults.minSpeed);
  EXPECT_EQ(1, defaults.startTurnDist);
  EXPECT_EQ(0.5, defaults.fullyTurnedDist);
  vorn::ApproachWalk set =
      read("<brakedist>0.7</brakedist><minspeed>0</minspeed><startturnatdist>2</startturnatdist>"
           "<fullyturnbydist>-1</fullyturnbydist>");
  EXPECT_EQ(0.7, set.brakeDist);
  EXPECT_EQ(0, set.minSpeed);
  EXPECT_EQ(2, set.startTurnDist);
  EXPECT_EQ(-1, set.fullyTurnedDist);

  struct Case {
    char const* params;
    char const* error;
  } const cases[] = {
      {"<minspeed>1.01</minspeed>", "Owner: minspeed must be between 0 and 1."},
      {"<minspeed>-0.01</minspeed>", "Owner: minspeed must be between 0 and 1."},
      {"<fullyturnbydist>1</fullyturnbydist>",
       "Owner: startturnatdist must be greater than fullyturnbydist."},
  };
  for (Case const& c : cases) {
    try {
      read(c.params);
      ADD_FAILURE() << c.params;
    } catch (std::runtime_error const& e) {
      EXPECT_STREQ(c.error, e.what());
    }
  }
  vorn::ApproachWalk noBrake = read("<brakedist>0</brakedist>");
  EXPECT_NO_THROW(walk.requireBrakeDist("Owner"));
  try {
    noBrake.requireBrakeDist("Owner");
    ADD_FAILURE();
  } catch (std::runtime_error const& e) {
    EXPECT_STREQ("Owner: brakedist must be above 0.", e.what());
  }
}
