/*
 * Checks the protocol texts that `AgentSocketComm` composes and how they travel. The first tests
 * call the static `make...` functions and compare `toString` results; the last ones queue messages
 * through `d_comm` and look at the frame the server received. Joint texts depend on the current
 * body, which `useBody` selects, because the joint's record decides its name on the wire and how
 * the value is converted.
 */
#include "AgentModel/AgentModel.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "support/AgentLinkFixture.hh"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using nalt::AgentSocketComm;
using nalt::Types;
using testing::HasSubstr;
using testing::ThrowsMessage;

class AgentMessagesTest : public testsupport::AgentLinkTest {};

TEST_F(AgentMessagesTest, ComposedTexts) {
  struct Case {
    nalt::rf<nalt::Predicate> message;
    std::string text;
  } cases[] = {
      {AgentSocketComm::makeInitMessage(3, "Vornmantle"), "(init (unum 3) (teamname Vornmantle))"},
      {AgentSocketComm::makeBeamMessage(Eigen::Vector3d(-9, 0, 0.35)), "(beam -9 0 0.35)"},
      // Joint speeds are radians per 0.02 s cycle inside, radians per second on the wire.
      {AgentSocketComm::makeMoveHingeJointMessage(Types::HEAD1, 0.5), " (he1 25)"},
      {AgentSocketComm::makeMoveHingeJointMessage(Types::HEAD1, 1.0), " (he1 50)"},
      {AgentSocketComm::makeMoveHingeJointMessage(Types::HEAD1, -0.1), " (he1 -5)"},
      {AgentSocketComm::makeMoveHingeJointMessage(Types::HEAD1, 0.0), " (he1 0)"},
      {AgentSocketComm::makeMoveHingeJointMessage(Types::RLEG2, 0.0123456), " (rle3 0.61728)"},
      {AgentSocketComm::makeMoveJointMessage(Types::RARM4, 0.75), " (rae4 37.5)"},
      {AgentSocketComm::makeSayMessage("ab"), "(say ab)"},
      {AgentSocketComm::makeSayMessage(""), "(say )"},
      {AgentSocketComm::makeSynMessage(), "(syn)"},
  };
  // Speeds are multiplied by 50, the number of 0.02 s cycles in a second: 0.5 becomes 25, and
  // 0.0123456 becomes 0.61728.
  for (Case const& c : cases)
    EXPECT_EQ(c.text, c.message->toString());
}

TEST_F(AgentMessagesTest, UniversalAndTorqueJoints) {
  // This body joins HEAD1 and HEAD2 in one universal joint, `he`, and makes LLEG1 a torque joint,
  // so `makeMoveJointMessage` has to choose the form by record: 0.5 for HEAD2 gives `(he 0 25)`,
  // while LLEG1 keeps -2.5 unscaled.
  useBody("conf/mixed-joints.xml");
  struct Case {
    nalt::rf<nalt::Predicate> message;
    std::string text;
  } cases[] = {
      {AgentSocketComm::makeMoveUniversalJointMessage(Types::HEAD1, 0.5, -0.1), " (he 25 -5)"},
      // The value goes to the axis the joint's record stands for.
      {AgentSocketComm::makeMoveJointMessage(Types::HEAD1, 0.5), " (he 25 0)"},
      {AgentSocketComm::makeMoveJointMessage(Types::HEAD2, 0.5), " (he 0 25)"},
      // A torque is sent as it is.
      {AgentSocketComm::makeMoveTorqueJointMessage(Types::LLEG1, 0.5), " (lle1 0.5)"},
      {AgentSocketComm::makeMoveJointMessage(Types::LLEG1, -2.5), " (lle1 -2.5)"},
      {AgentSocketComm::makeMoveJointMessage(Types::LLEG2, 0.5), " (lle2 25)"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(c.text, c.message->toString());
}

TEST_F(AgentMessagesTest, JointsWithoutARecordAreErrors) {
  useBody("conf/mixed-joints.xml");
  EXPECT_THAT([] { AgentSocketComm::makeMoveHingeJointMessage(Types::RARM1, 0.5); },
              ThrowsMessage<std::runtime_error>("(AgentSocketComm) The body has no joint RARM1"));
  EXPECT_THAT([] { AgentSocketComm::makeMoveJointMessage(Types::LARM2, 0.5); },
              ThrowsMessage<std::runtime_error>(HasSubstr("no joint LARM2")));
  // Valid indices run from 0 to 21, so -1 and 22 are the nearest values outside; the cast lets
  // them reach the range check as a `Joint`.
  for (int index : {-1, 22, 1000})
    EXPECT_THAT([index] { AgentSocketComm::makeMoveTorqueJointMessage(static_cast<Types::Joint>(index), 1); },
                ThrowsMessage<std::runtime_error>("(AgentSocketComm) Joint index " + std::to_string(index) +
                                                  " is not one of the body's 22 joints"));
  // Unlike RARM1 above, RLEG1 does have a record here, but one whose kind is not known, which is a
  // separate error.
  EXPECT_THAT([] { AgentSocketComm::makeMoveJointMessage(Types::RLEG1, 0.5); },
              ThrowsMessage<std::runtime_error>("(AgentSocketComm) Joint RLEG1 has no known kind"));

  // This step comes last because the cases above need the agent model; without it even HEAD1,
  // valid in this body, cannot be looked up.
  nalt::SAgentModel::destroy();
  EXPECT_THAT([] { AgentSocketComm::makeMoveHingeJointMessage(Types::HEAD1, 0.5); },
              ThrowsMessage<std::runtime_error>(HasSubstr("must be initialized before use")));
}

TEST_F(AgentMessagesTest, InitAndBeamLeaveAsOneFrameClosedBySyn) {
  d_comm.init(3, "Vornmantle");
  d_comm.beam(Eigen::Vector3d(-9, 0, 0.35));
  std::string payload = "(init (unum 3) (teamname Vornmantle))(beam -9 0 0.35)(syn)";
  EXPECT_EQ(payload, exchange());
  // The payload is 58 bytes, 0x3a, sent as a four-byte big-endian length. The explicit count of 4
  // keeps the zero bytes, at which a plain C string would end.
  EXPECT_EQ(std::string("\0\0\0\x3a", 4) + payload, d_server.receivedBytes());
  // The server's message was read.
  EXPECT_EQ(" (time (now 1.00))", d_comm.getPredicate()->toString());
}

TEST_F(AgentMessagesTest, OneCycleIsOneFrameInTheOrderQueued) {
  d_comm.moveHingeJoint(Types::HEAD1, 0.5);
  d_comm.moveHingeJoint(Types::RLEG2, -0.1);
  d_comm.say("hello");
  EXPECT_EQ(" (he1 25) (rle3 -5)(say hello)(syn)", exchange());
  d_comm.moveJoint(Types::LARM1, 0.75);
  EXPECT_EQ(" (lae1 37.5)(syn)", exchange());
  // Nothing is left from the previous cycle, yet the closing `(syn)` still goes out, so an idle
  // cycle also produces a frame.
  EXPECT_EQ("(syn)", exchange());
}

} // namespace
