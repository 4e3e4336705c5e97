// The attraction formations: a step from where the agent stands toward the ball and a formation point.
#include "Formation/AnchoredFormation.hh"
#include "Formation/ElasticFormation.hh"
#include "FormationScene.hh"

#include <cmath>
#include <string>

namespace {

using nalt::Types;
using testsupport::buildFormation;
using testsupport::seenFrom;

class AttractionFormations : public FormationScene {
protected:
  nalt::rf<vorn::AnchoredFormation> anchored(double x, double y, std::string const& pulls) {
    return nalt::rf_dynamic_cast<vorn::AnchoredFormation>(
        buildFormation("AnchoredFormation",
                       "<anchor x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'/>" + pulls));
  }
};
FORMATION_SIDES(AttractionFormations);

TEST_P(AttractionFormations, FormationPullGrowsThenFadesWithDistance) {
  scene.me(-2, 1, 0.7).playMode(Types::PLAY_ON);
  scene.ball(4, -3);
  std::string const pulls = "<attraction formation='1'/><damping formation='0.5'/>";
  // 1 m away: 1 - 0.5 = 0.5 m toward the anchor; 2 m away: 4 - 4 = no pull at all.
  auto near = anchored(-1, 1, pulls);
  EXPECT_POINT(-1.5, 1, 0, near->getPositionGlobal());
  Eigen::Vector3d const seen = seenFrom(-2, 1, 0.7, Eigen::Vector3d(-1.5, 1, 0));
  EXPECT_POINT(seen.x(), seen.y(), 0, near->getPositionLocal());
  Eigen::Vector3d const ball = seenFrom(-2, 1, 0.7, Eigen::Vector3d(4, -3, 0));
  EXPECT_POINT(ball.x(), ball.y(), 0, near->getFaceDirectionLocal());
  EXPECT_EQ(0, near->getSpeed());
  EXPECT_POINT(-2, 1, 0, anchored(-2, 3, pulls)->getPositionGlobal());
  // Without any pull the agent stays where it is.
  EXPECT_POINT(-2, 1, 0, anchored(3, 3, "")->getPositionGlobal());
}

TEST_P(AttractionFormations, BallAtTheAgentPullsNowhere) {
  // The ball rests where the agent stands: its pull has no direction and is left out.
  scene.me(-2, 1, 0).playMode(Types::PLAY_ON);
  scene.ball(-2, 1);
  auto f = anchored(-1, 1, "<attraction ball='1' formation='1'/><damping formation='0.5'/>");
  Eigen::Vector3d p = f->getPositionGlobal();
  EXPECT_TRUE(p.allFinite());
  EXPECT_POINT(-1.5, 1, 0, p);
}

TEST_P(AttractionFormations, PressesOnlyAnOpponentWithTheBallWhenNoTeamMateIsNearer) {
  scene.me(0, 0, 0).playMode(Types::PLAY_ON);
  scene.ball(2, 0);
  scene.opponent(5, 2.3, 0);
  // The anchor is the agent itself, so only the ball pulls: 0.1 * 2^2 = 0.4 m.
  auto f = anchored(0, 0, "<attraction ball='0.1'/>");
  EXPECT_POINT(0.4, 0, 0, f->getPositionGlobal());
  scene.possessor(scene.opponent(5));
  EXPECT_POINT(2.0, 0, 0, f->getPositionGlobal());
  scene.mate(3, 1.5, 0.5);
  EXPECT_POINT(0.4, 0, 0, f->getPositionGlobal());
  scene.mate(3).dead();
  EXPECT_POINT(2.0, 0, 0, f->getPositionGlobal());
  scene.possessor(scene.localizer().getMe());
  EXPECT_POINT(0.4, 0, 0, f->getPositionGlobal());

  // Five times no pull is still none.
  scene.possessor(scene.opponent(5));
  EXPECT_POINT(0, 0, 0, anchored(0, 0, "<attraction formation='1'/>")->getPositionGlobal());
}

TEST_P(AttractionFormations, NeverStraysBeyondFiveAndAHalfMetresSideways) {
  scene.me(0, 5, 0);
  scene.ball(0, 5);
  // Pulled 4 m toward an anchor 2 m away: y would be 9.
  EXPECT_POINT(0, 5.5, 0, anchored(0, 7, "<attraction formation='1'/>")->getPositionGlobal());
  scene.me(1, -5, 0);
  scene.ball(1, -5);
  EXPECT_POINT(1, -5.5, 0, anchored(1, -7, "<attraction formation='1'/>")->getPositionGlobal());
}

TEST_P(AttractionFormations, ElasticPointSlidesWithTheBall) {
  auto f = nalt::rf_dynamic_cast<vorn::ElasticFormation>(
      buildFormation("ElasticFormation", "<defensive x='-10' y='0'/><neutral x='-5' y='2'/>"
                                         "<aggressive x='0' y='4'/><attraction formation='0.5'/>"));
  ASSERT_TRUE(f);
  struct Case {
    double bx, x, y;
  };
  for (Case c : {Case{0.2, -5, 2}, Case{3.0, 0, 4}, Case{5, 0, 4}, Case{-6, -10, 0}, Case{-2.9, -7.5, 1},
                 Case{-8, -10, 0}, Case{1.6, -2.5, 3}}) {
    SCOPED_TRACE(testing::Message() << "ball x " << c.bx);
    Eigen::Vector3d p = f->elasticPoint(c.bx);
    EXPECT_NEAR(c.x, p.x(), 1e-5);
    EXPECT_NEAR(c.y, p.y(), 1e-5);
  }

  // 2 m from the neutral point, the pull of 0.5 * 2^2 brings the agent right onto it.
  scene.me(-5, 0, 0).playMode(Types::PLAY_ON);
  scene.ball(0.2, 0);
  Eigen::Vector3d g = f->getPositionGlobal();
  EXPECT_NEAR(-5, g.x(), 1e-5);
  EXPECT_NEAR(2, g.y(), 1e-5);
  EXPECT_EQ(0, g.z());
}

TEST_P(AttractionFormations, PlayModes) {
  auto anchor = anchored(0, 0, "");
  auto elastic = nalt::rf_dynamic_cast<vorn::ElasticFormation>(buildFormation("ElasticFormation", ""));
  struct Case {
    Types::PlayMode mode;
    bool anchored, elastic;
  };
  for (Case c : {Case{Types::PLAY_ON, true, true}, Case{Types::KICKOFF_US, false, true},
                 Case{Types::KICKOFF_THEM, false, false}}) {
    scene.playMode(c.mode);
    EXPECT_EQ(c.anchored, anchor->applicable()) << Types::nameOf(c.mode);
    EXPECT_EQ(c.elastic, elastic->applicable()) << Types::nameOf(c.mode);
  }
}

} // namespace
