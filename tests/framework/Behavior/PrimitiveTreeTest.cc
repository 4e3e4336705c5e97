#include "support/PrimitiveTree.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "Cerebellum/Cerebellum.hh"
#include "PrimitiveFixture.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "support/Link.hh"
#include "support/StandInServer.hh"

#include <gmock/gmock.h>

using namespace nalt;
using behaviortest::PrimitiveFixture;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

/// The tree "prim" of behavior/primitives.xml, built from the configuration and run as the agent
/// runs its tree, with the commands going to a stand-in server.
class PrimitiveTreeTest : public PrimitiveFixture {
protected:
  void SetUp() override {
    PrimitiveFixture::SetUp();
    SBehaviorFactory::initialize();
    testsupport::registerPrimitiveTreeBehaviors();
    testsupport::connectLink(d_comm, d_server, d_clock);
  }

  void TearDown() override {
    BehaviorTree::s_behaviorTrees.clear();
    SBehaviorFactory::destroy();
    PrimitiveFixture::TearDown();
  }

  void start(unsigned unum) {
    PrimitiveFixture::TearDown();
    PrimitiveFixture::start("primitives.xml", unum);
  }

  /// win: slot 0 holds beamto (placed with commit, holding beam) and holdhead2; slot 1 turnhead1.
  rf<Behavior> buildTree() {
    BehaviorTree::createBehaviorTrees();
    return BehaviorTree::s_behaviorTrees.at("prim")->getWin();
  }

  /// The message arrives and the models follow; the agent thinks: the tree decides from its root,
  /// the commands of the cycle go to the Cerebellum and from there to the link. The frame they
  /// leave in is the next one the server gets.
  std::string cycle(rf<Behavior> const& win, std::string const& message) {
    receive(message);
    model().update();
    Behavior::s_actionCommandBehaviors.clear();
    win->update();
    win->setGoal(new StateNode());
    EXPECT_TRUE(win->achieveGoal());
    for (rf<Behavior> const& b : std::set<rf<Behavior>>(Behavior::s_actionCommandBehaviors))
      d_cerebellum.addAction(b->d_actionCommand);
    d_cerebellum.outputCommands(d_comm);
    d_server.sendFrame("(time (now 1.00))");
    d_comm.update();
    return d_server.receivedFrame(d_frames++);
  }

  testsupport::StandInServer d_server;
  testsupport::SteppingClock d_clock;
  AgentSocketComm d_comm;
  Cerebellum d_cerebellum;
  std::size_t d_frames = 0;
};

TEST_F(PrimitiveTreeTest, BeamsBeforeKickOffAndTurnsTheHeadTowardItsAngle) {
  rf<Behavior> win = buildTree();
  rf<Joint> head1 = model().getJoint(Types::HEAD1);

  // Our kick-off: player 3's kick-off place. head1 turns toward 0.5 at most 0.1 per cycle; head2,
  // whose holder was not chosen, stops like every other joint in the first cycle.
  std::string frame = cycle(
      win, "(time (now 20.00))(GS (unum 3) (team left) (t 0.00) (pm BeforeKickOff))(HJ (n hj1) (ax 0))");
  EXPECT_THAT(frame, StartsWith("(beam -0.5 0 0) (he1 5) (he2 0) (lle1 0)"));
  ASSERT_EQ(1u, beams().size());
  EXPECT_EQ(Eigen::Vector3d(-0.5, 0, 0), beams()[0]);
  EXPECT_DOUBLE_EQ(0.1, head1->d_speed);
  EXPECT_DOUBLE_EQ(20.0, model().getJointCommandTime());

  // Still before the kick-off: the committed beam holds the place without beaming again; the head is
  // near its angle.
  frame = cycle(win, "(time (now 20.02))(GS (t 0.00) (pm BeforeKickOff))(HJ (n hj1) (ax 25.783101))");
  EXPECT_EQ(" (he1 2.5)(syn)", frame);
  EXPECT_EQ(1u, beams().size());
  EXPECT_NEAR(0.05, head1->d_speed, 1e-6);
  EXPECT_DOUBLE_EQ(20.02, model().getJointCommandTime());

  // Play goes on: no beam; head2's holder takes slot 0 and keeps it where it is.
  frame = cycle(win, "(time (now 20.04))(GS (t 0.02) (pm PlayOn))(HJ (n hj1) (ax 28.64789))");
  EXPECT_THAT(frame, StartsWith(" (he1 "));
  EXPECT_THAT(frame, Not(HasSubstr("beam")));
  EXPECT_EQ(1u, beams().size());
  EXPECT_NEAR(0, head1->d_speed, 1e-6);
  EXPECT_EQ(0.0, model().getJoint(Types::HEAD2)->d_speed);
}

TEST_F(PrimitiveTreeTest, BeamsToTheDefaultPlaceAndAfterTheirGoalToTheKickOffPlaceClamped) {
  start(7);
  rf<Behavior> win = buildTree();
  // Right side before the first kick-off: the left team kicks off. Player 7's default place lies
  // past our goal line and the side line.
  EXPECT_THAT(cycle(win, "(time (now 20.00))(GS (unum 7) (team right) (t 0.00) (pm BeforeKickOff))"),
              StartsWith("(beam -15 -10 -30) "));
  // After their goal we kick off; the kick-off place lies past the halfway line and the side line.
  EXPECT_THAT(cycle(win, "(time (now 20.02))(GS (t 30.00) (pm PlayOn))"), Not(HasSubstr("beam")));
  EXPECT_THAT(cycle(win, "(time (now 20.04))(GS (t 31.00) (pm Goal_Left))"), StartsWith("(beam 0 10 45)"));
  ASSERT_EQ(2u, beams().size());
  EXPECT_EQ(Eigen::Vector3d(-15, -10, -30), beams()[0]);
  EXPECT_EQ(Eigen::Vector3d(0, 10, 45), beams()[1]);
}

TEST_F(PrimitiveTreeTest, BehaviorWithoutItsJointStopsTheTreeBuilding) {
  PrimitiveFixture::TearDown();
  PrimitiveFixture::start("bad-primitives.xml", 3);
  EXPECT_EQ(
      "MoveJoint behavior requires a joint parameter\n (behavior 'nojoint' in behavior tree 'broken')\n",
      naltError([] { rf<BehaviorTree> tree = new BehaviorTree("broken"); }));
}

} // namespace
