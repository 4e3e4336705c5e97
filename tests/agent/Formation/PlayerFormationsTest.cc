// Formations placed by the ball and the other players: wingman, defensive line and man marking.
#include "Formation/DefensiveFormation.hh"
#include "Formation/ManMarkingFormation.hh"
#include "Formation/WingmanFormation.hh"
#include "FormationScene.hh"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using nalt::Types;
using testsupport::buildFormation;
using testsupport::seenFrom;

class PlayerFormations : public FormationScene {};
FORMATION_SIDES(PlayerFormations);

TEST_P(PlayerFormations, WingmanStaysHalfAMetreBehindTheBallsRestPoint) {
  scene.me(0, 0, 0.4).playMode(Types::PLAY_ON);
  nalt::rf<vorn::Formation> f = buildFormation("WingmanFormation", "");
  struct Case {
    double vx, x;
  };
  // A roll of under 0.5 m is ignored; a longer one is followed to where it stops (2/3 of the speed).
  for (Case c : {Case{0, -4.5}, Case{0.6, -4.5}, Case{1.5, -3.5}}) {
    scene.ball(-4, 2).velocity(c.vx, 0);
    SCOPED_TRACE(testing::Message() << "ball speed " << c.vx);
    EXPECT_POINT(c.x, 2, 0, f->getPositionGlobal());
    Eigen::Vector3d const seen = seenFrom(0, 0, 0.4, Eigen::Vector3d(c.x, 2, 0));
    EXPECT_POINT(seen.x(), seen.y(), 0, f->getPositionLocal());
  }
  Eigen::Vector3d const goal = seenFrom(0, 0, 0.4, Eigen::Vector3d(15, 0, 0));
  EXPECT_NEAR(goal.x(), f->getFaceDirectionLocal().x(), 1e-6);
  EXPECT_NEAR(goal.y(), f->getFaceDirectionLocal().y(), 1e-6);
}

TEST_P(PlayerFormations, WingmanStepsTowardTheMiddleWhenATeamMateIsNearerTheBall) {
  scene.me(0, 0, 0).playMode(Types::PLAY_ON);
  nalt::rf<vorn::Formation> f = buildFormation("WingmanFormation", "");
  struct Case {
    double by, y;
  };
  for (Case c : {Case{2, 0.5}, Case{-2, -0.5}, Case{0, 1.5}}) {
    scene.ball(-4, c.by);
    scene.mate(3, -4, c.by + 0.5);
    SCOPED_TRACE(testing::Message() << "ball y " << c.by);
    EXPECT_POINT(-4.5, c.y, 0, f->getPositionGlobal());
  }
  // A lying team-mate does not count, however near.
  scene.mate(3).lying();
  EXPECT_POINT(-4.5, 0, 0, f->getPositionGlobal());
}

TEST_P(PlayerFormations, WingmanHoldsOnlyOutsideTheKickOffs) {
  auto f = nalt::rf_dynamic_cast<vorn::WingmanFormation>(buildFormation("WingmanFormation", ""));
  scene.playMode(Types::PLAY_ON);
  EXPECT_TRUE(f->applicable());
  scene.playMode(Types::KICKOFF_US);
  EXPECT_FALSE(f->applicable());
  scene.playMode(Types::KICKOFF_THEM);
  EXPECT_FALSE(f->applicable());
}

TEST_P(PlayerFormations, DefensiveLineByPositionNumber) {
  scene.me(-5, 1, 1.0).playMode(Types::PLAY_ON);
  testing::internal::CaptureStdout();
  auto f = nalt::rf_dynamic_cast<vorn::DefensiveFormation>(
      buildFormation("DefensiveFormation", "<posnum unum='1'>0</posnum><posnum unum='2'>2</posnum>"));
  EXPECT_EQ("2\n", testing::internal::GetCapturedStdout());
  ASSERT_TRUE(f);
  struct Case {
    double bx, by, x, y;
  };
  // n = 2: 4.5 m behind the ball (or the centre line), 1 m out on the ball's side, never below -8.5;
  // a ball on the middle line counts as on the -y side.
  for (Case c :
       {Case{3, 1, -4.5, 2}, Case{-2, -1, -6.5, -2}, Case{-6, 0, -8.5, -1}, Case{-1, 0.5, -5.5, 1.5}}) {
    scene.ball(c.bx, c.by);
    SCOPED_TRACE(testing::Message() << "ball " << c.bx << ", " << c.by);
    EXPECT_POINT(c.x, c.y, 0, f->getPositionGlobal());
    Eigen::Vector3d const seen = seenFrom(-5, 1, 1.0, Eigen::Vector3d(c.x, c.y, 0));
    EXPECT_POINT(seen.x(), seen.y(), 0, f->getPositionLocal());
    Eigen::Vector3d const ball = seenFrom(-5, 1, 1.0, Eigen::Vector3d(c.bx, c.by, 0));
    EXPECT_POINT(ball.x(), ball.y(), 0, f->getFaceDirectionLocal());
  }
  EXPECT_TRUE(f->applicable());
  scene.playMode(Types::KICKOFF_US);
  EXPECT_TRUE(f->applicable());
  scene.playMode(Types::KICKOFF_THEM);
  EXPECT_FALSE(f->applicable());
}

TEST_P(PlayerFormations, DefensiveWithoutOwnPositionNumberIsTheFirstLine) {
  scene.me(-5, 1, 0);
  scene.ball(-1, 2);
  testing::internal::CaptureStdout();
  nalt::rf<vorn::Formation> f = buildFormation("DefensiveFormation", "<posnum unum='3'>4</posnum>");
  EXPECT_EQ("0\n", testing::internal::GetCapturedStdout());
  EXPECT_POINT(-2.5, 2, 0, f->getPositionGlobal());
}

TEST_P(PlayerFormations, ManMarkingTakesTheRankedOpponentByWholeMetres) {
  scene.me(-5, 0, 0).playMode(Types::PLAY_ON);
  scene.ball(5, 3);
  // The keeper lies on the ball; 2 is 2.9 m from it, 3 is 2.1 m, 4 is 5 m; 5 to 11 were never seen and
  // keep their estimates at the centre spot, 5.83 m away. They all count, seen or not.
  scene.opponent(1, 5, 3);
  scene.opponent(2, 7.9, 3);
  scene.opponent(3, 5, 5.1);
  scene.opponent(4, 0, 3).dead();
  struct Case {
    char const* rank;
    double x, y;
  };
  // 2.9 and 2.1 both count as 2 m: shirt 2 comes first although 3 is nearer. 4 and the unseen ones
  // all count as 5 m.
  for (Case c :
       {Case{"1", 7.9, 3}, Case{"2", 5, 5.1}, Case{"2.9", 5, 5.1}, Case{"3", 0, 3}, Case{"10", 0, 0}}) {
    auto f = nalt::rf_dynamic_cast<vorn::ManMarkingFormation>(
        buildFormation("ManMarkingFormation", std::string("<location index='") + c.rank + "'/>"));
    SCOPED_TRACE(testing::Message() << "rank " << c.rank);
    EXPECT_POINT(c.x, c.y, 0, f->getPositionGlobal());
    Eigen::Vector3d const seen = seenFrom(-5, 0, 0, Eigen::Vector3d(c.x, c.y, 0));
    EXPECT_POINT(seen.x(), seen.y(), 0, f->getPositionLocal());
    EXPECT_POINT(-3, 10, 0, f->getFaceDirectionLocal()); // the ball, 10 m ahead and 3 m to the left
  }
}

TEST_P(PlayerFormations, ManMarkingNeverMarksTheKeeper) {
  scene.ball(0, 0);
  // The field players 10 m and more away, the keeper at the ball: rank 1 is still a field player.
  for (unsigned unum = 2; unum <= 11; ++unum)
    scene.opponent(unum, -(unum + 8.0), 0);
  scene.opponent(1, 0.2, 0);
  nalt::rf<vorn::Formation> f = buildFormation("ManMarkingFormation", "<location index='1'/>");
  EXPECT_POINT(-10, 0, 0, f->getPositionGlobal());
}

TEST_P(PlayerFormations, PlayerCountsOutsideTheirRangeStopStartUp) {
  struct Case {
    char const* type;
    std::string params;
    std::string path;
  };
  std::string const rank = "/conf/formation[@id='f']/param/location/@index";
  std::string const posnum = "/conf/formation[@id='f']/param/posnum[@unum='2']";
  for (Case const& c :
       {Case{"ManMarkingFormation", "", rank}, Case{"ManMarkingFormation", "<location index='0'/>", rank},
        Case{"ManMarkingFormation", "<location index='-1'/>", rank},
        Case{"ManMarkingFormation", "<location index='11'/>", rank},
        Case{"ManMarkingFormation", "<location index='4294967297'/>", rank},
        Case{"ManMarkingFormation", "<location index='first'/>", rank},
        Case{"DefensiveFormation", "<posnum unum='2'>-1</posnum>", posnum},
        Case{"DefensiveFormation", "<posnum unum='2'>11</posnum>", posnum},
        Case{"DefensiveFormation", "<posnum unum='2'>two</posnum>", posnum}}) {
    SCOPED_TRACE(c.params);
    testing::internal::CaptureStdout();
    try {
      buildFormation(c.type, c.params);
      FAIL() << "no error";
    } catch (std::runtime_error const& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.path)) << e.what();
    }
    testing::internal::GetCapturedStdout();
  }
}

} // namespace
