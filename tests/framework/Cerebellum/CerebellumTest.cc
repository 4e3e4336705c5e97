#include "Cerebellum/Cerebellum.hh"
#include "AgentModel/AgentModel.hh"
#include "Cerebellum/Action.hh"
#include "support/AgentLinkFixture.hh"
#include "support/ConfText.hh"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nalt::Action;
using nalt::BeamAction;
using nalt::MoveJointAction;
using nalt::rf;
using nalt::SayAction;
using nalt::Types;
using testing::ThrowsMessage;

class CerebellumTest : public testsupport::AgentLinkTest {
protected:
  /// One cycle: the actions go to the Cerebellum, which queues its messages on the link, and the
  /// link's exchange sends them. Gives the frame the server got.
  std::string cycle(std::initializer_list<rf<Action>> actions = {}) {
    for (rf<Action> const& action : actions)
      d_cerebellum.addAction(action);
    d_cerebellum.outputCommands(d_comm);
    return exchange();
  }

  static rf<Action> move(Types::Joint joint, double speed) { return new MoveJointAction(joint, speed); }
  static rf<Action> move(int joint, double speed) { return move(static_cast<Types::Joint>(joint), speed); }
  static rf<Action> beam(double x, double y, double angle) {
    return new BeamAction(Eigen::Vector3d(x, y, angle));
  }
  static rf<Action> say(std::string const& text) { return new SayAction(text); }

  nalt::Cerebellum d_cerebellum;
};

TEST_F(CerebellumTest, FirstCycleStopsEveryHingeJoint) {
  // In joint order: a leg's second joint is its hip pitch (lle3), the third its hip roll (lle2).
  EXPECT_EQ(" (he1 0) (he2 0)"
            " (lle1 0) (lle3 0) (lle2 0) (lle4 0) (lle5 0) (lle6 0)"
            " (rle1 0) (rle3 0) (rle2 0) (rle4 0) (rle5 0) (rle6 0)"
            " (lae1 0) (lae2 0) (lae3 0) (lae4 0)"
            " (rae1 0) (rae2 0) (rae3 0) (rae4 0)"
            "(syn)",
            cycle());
  EXPECT_EQ("(syn)", cycle());
}

TEST_F(CerebellumTest, SpeedsAddUpAndGoOutOnlyWhenChanged) {
  cycle();
  EXPECT_EQ(" (lle4 3.75)(syn)", cycle({move(Types::LLEG4, 0.05), move(Types::LLEG4, 0.025)}));
  // The same total again: the server keeps the speed it has.
  EXPECT_EQ("(syn)", cycle({move(Types::LLEG4, 0.025), move(Types::LLEG4, 0.05)}));
  // Nothing names the joint any more: one stop, then silence.
  EXPECT_EQ(" (lle4 0)(syn)", cycle());
  EXPECT_EQ("(syn)", cycle());
  // Speeds that cancel out are a stop as well, which has been sent already.
  EXPECT_EQ("(syn)", cycle({move(Types::LLEG4, 0.5), move(Types::LLEG4, -0.5)}));
  EXPECT_EQ(" (he1 -5)(syn)", cycle({move(Types::HEAD1, -0.1)}));
}

TEST_F(CerebellumTest, BeamsThenJointsByIndexThenOneSay) {
  cycle();
  EXPECT_EQ("(beam -9 0 0.35)(beam -1 2 90) (he1 2.5) (rae1 5)(say abcd)(syn)",
            cycle({say("ab"), move(Types::RARM1, 0.1), beam(-9, 0, 0.35), new Action(2),
                   move(Types::HEAD1, 0.05), say("cd"), beam(-1, 2, 90)}));
  // Actions are used once.
  EXPECT_EQ(" (he1 0) (rae1 0)(syn)", cycle());
  EXPECT_EQ("(syn)", cycle({say("")}));
}

TEST_F(CerebellumTest, UniversalAndTorqueJointsGoOutEveryCycle) {
  useBody("conf/mixed-joints.xml");
  // head1 and head2 are the two axes of one universal joint; rleg1 is of an unknown kind.
  EXPECT_EQ(" (he 0 0) (lle1 0) (lle2 0)(syn)", cycle());
  // The universal joint's axes are held to the server's limit as hinges are; a torque is not a speed.
  EXPECT_EQ(" (he 5 6.1395) (lle1 0.5)(syn)",
            cycle({move(Types::HEAD2, 0.2), move(Types::HEAD1, 0.1), move(Types::LLEG1, 0.3),
                   move(Types::LLEG1, 0.2), move(Types::RLEG1, 0.4)}));
  EXPECT_EQ(" (he 0 0) (lle1 0) (lle2 0.5)(syn)", cycle({move(Types::LLEG2, 0.01)}));
}

TEST_F(CerebellumTest, ActionForAJointOutsideTheBodyIsAnErrorAndIsDropped) {
  cycle();
  for (int index : {22, -1, 1000}) {
    d_cerebellum.addAction(beam(-9, 0, 0));
    d_cerebellum.addAction(move(Types::HEAD1, 0.5));
    d_cerebellum.addAction(move(index, 0.5));
    EXPECT_THAT([this] { d_cerebellum.outputCommands(d_comm); },
                ThrowsMessage<std::runtime_error>("(Cerebellum) A move-joint action names joint " +
                                                  std::to_string(index) +
                                                  ", which is not one of the body's 22 joints"));
    // Nothing of that cycle was queued, and the actions do not come back.
    EXPECT_EQ("(syn)", cycle());
  }
  EXPECT_EQ(" (he1 2.5)(syn)", cycle({move(Types::HEAD1, 0.05)}));
}

TEST_F(CerebellumTest, JointSpeedsLeaveWithinTheServersLimitAndTheBodyModelKeepsWhatWasSent) {
  cycle();
  nalt::AgentModel& body = nalt::SAgentModel::getInstance();
  struct Case {
    std::vector<double> speeds;
    char const* wire;
    double kept;
  } const cases[] = {
      {{0.1}, "5", 0.1},
      // The server's 6.1395 rad/s, whatever adds up to more.
      {{0.2}, "6.1395", 0.12279089419480906},
      {{0.1, 0.1}, "6.1395", 0.12279089419480906},
      {{-1e6}, "-6.1395", -0.12279089419480906},
      {{0.0}, "0", 0.0},
      // What is no finite number holds the joint.
      {{-std::numeric_limits<double>::infinity()}, "0", 0.0},
      {{0.05, std::nan("")}, "0", 0.0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.wire);
    d_cerebellum.addAction(move(Types::RLEG4, 0.05));
    cycle();
    for (double speed : c.speeds)
      d_cerebellum.addAction(move(Types::RLEG4, speed));
    EXPECT_EQ(std::string(" (rle4 ") + c.wire + ")(syn)", cycle());
    EXPECT_EQ(c.kept, body.getJoint(Types::RLEG4)->d_speed);
  }
  // A joint no action named keeps its record.
  body.getJoint(Types::RLEG4)->d_speed = 0.07;
  cycle();
  EXPECT_EQ(0.07, body.getJoint(Types::RLEG4)->d_speed);
}

TEST_F(CerebellumTest, UniversalJointWithoutRoomForItsSecondAxisIsAnError) {
  testsupport::useConf(R"(<conf><agentmodel>
      <bodypart name="torso" weight="1"/><bodypart name="rlowerarm" weight="0.2"/>
      <joint name="rarm4" part1="torso" part2="rlowerarm" effector="rae" type="universal" axisz="1">
        <anchor index="0"/><anchor index="1"/>
      </joint>
    </agentmodel></conf>)");
  nalt::SAgentModel::getInstance().initBody();
  d_cerebellum.addAction(move(Types::RARM4, 0.5));
  EXPECT_THAT([this] { d_cerebellum.outputCommands(d_comm); },
              ThrowsMessage<std::runtime_error>("(Cerebellum) Universal joint rarm4 is the last joint: there "
                                                "is no joint index for its second axis"));
  EXPECT_EQ("(syn)", exchange());
}

TEST_F(CerebellumTest, NeedsTheBody) {
  nalt::SAgentModel::destroy();
  EXPECT_THAT([this] { d_cerebellum.outputCommands(d_comm); },
              ThrowsMessage<std::runtime_error>(testing::HasSubstr("must be initialized before use")));
}

} // namespace
