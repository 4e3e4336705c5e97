#include "Util/Util.hh"

#include "Localizer/Localizer.hh"
#include "Shape/Lines.hh"
#include "Shape/Round.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

using nalt::PlayerInfo;
using nalt::rf;
using vorn::Util;

namespace {

class UtilPossession : public testing::Test {
protected:
  UtilPossession() { scene.me(0, 0, 0); } // facing the field's +x

  rf<PlayerInfo> possessor() const { return Util::s_possessor; }

  testsupport::PlayerScene scene;
};

TEST_F(UtilPossession, NearestInFrontTakesItAndAnOpponentWinsOverTheAgent) {
  scene.ball(0.3, 0);
  Util::updatePossession();
  EXPECT_EQ(scene.localizer().getMe(), possessor()); // the agent counts although never alive

  scene.opponent(6, 0.6, 0).facing(M_PI); // the ball 0.3 in front of it, too
  Util::updatePossession();
  EXPECT_EQ(scene.opponent(6).player(), possessor());
}

TEST_F(UtilPossession, BehindDeadOrFarPlayersDoNotTakeIt) {
  scene.ball(-0.3, 0);                                   // behind the agent
  scene.mate(3, -0.6, 0).facing(M_PI);                   // the ball behind it
  scene.opponent(6, -0.3, 0.3).facing(-M_PI / 2).dead(); // in front, but not alive
  scene.opponent(7, -0.3, -0.6).facing(M_PI / 2);        // in front, 0.6 away
  Util::updatePossession();
  EXPECT_FALSE(possessor());
}

TEST_F(UtilPossession, APlayerWhoseFacingIsUnknownDoesNotTakeIt) {
  // The ball 0.3 ahead of the opponent along the agent's own facing: only a facing of the
  // opponent's own can put it in front of it.
  scene.ball(3.3, 0);
  scene.opponent(6, 3, 0);
  Util::updatePossession();
  EXPECT_FALSE(possessor());

  scene.opponent(6).facing(0);
  Util::updatePossession();
  EXPECT_EQ(scene.opponent(6).player(), possessor());
}

TEST_F(UtilPossession, KeptUntilTheBallIsMoreThanTwoAway) {
  scene.mate(3, 5, 5).facing(0);
  scene.ball(5.3, 5);
  Util::updatePossession();
  ASSERT_EQ(scene.mate(3).player(), possessor());

  scene.ball(5, 3.1); // 1.9 beside it: nobody else is near
  Util::updatePossession();
  EXPECT_EQ(scene.mate(3).player(), possessor());
  scene.ball().dead(); // no estimate: nothing changes, however far
  scene.localizer().place(scene.ball(), {5, -5, 0.042}, Eigen::Vector3d::Zero());
  Util::updatePossession();
  EXPECT_EQ(scene.mate(3).player(), possessor());
  scene.ball(5, 2.9); // 2.1 beside it
  Util::updatePossession();
  EXPECT_FALSE(possessor());
}

TEST_F(UtilPossession, DrawsTheAgentAlwaysAndOthersWhenVerbose) {
  testsupport::RecordingDebugger& debugger = scene.debugger();
  scene.me(1, 2, M_PI / 2);
  scene.ball(1, 2.3);
  Util::updatePossession();
  EXPECT_TRUE(debugger.drawings().empty()); // not started

  debugger.start();
  Util::updatePossession();
  auto circles = debugger.shapesOf<nalt::Circle>();
  auto lines = debugger.shapesOf<nalt::LineSegment>();
  ASSERT_EQ(1u, circles.size());
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("Possessor", circles[0]->getName());
  EXPECT_TRUE(circles[0]->getCentre().isApprox(Eigen::Vector3d(1, 2, 0)));
  EXPECT_EQ(0.25, circles[0]->getRadius());
  EXPECT_EQ(Eigen::Vector4d(1, 1, 1, 1), circles[0]->getColour());
  EXPECT_EQ("Possessor.Heading", lines[0]->getName());
  EXPECT_TRUE(lines[0]->getStart().isApprox(Eigen::Vector3d(1, 2.3, 0)));
  EXPECT_TRUE(lines[0]->getEnd().isApprox(Eigen::Vector3d(1, 3.3, 0))); // the agent's heading: +y

  debugger.clear();
  scene.opponent(2, 1, 2.6).facing(-M_PI / 2);
  Util::updatePossession();
  EXPECT_TRUE(debugger.drawings().empty());
  debugger.setVerbose(true);
  Util::updatePossession();
  lines = debugger.shapesOf<nalt::LineSegment>();
  ASSERT_EQ(1u, lines.size());
  EXPECT_TRUE(lines[0]->getEnd().isApprox(Eigen::Vector3d(1, 1.3, 0))) << lines[0]->getEnd().transpose();
}

} // namespace
