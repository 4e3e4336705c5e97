/*
 * Checks the trainer's commands to the monitor, from their texts to the frames that arrive at a
 * `StandInServer`. Commands queue up until `send` puts them into one frame. `connect` takes its
 * port from the static `TrainerSocketComm::port`, so a test has to set that first, and `TearDown`
 * restores it.
 */
#include "SocketComm/TrainerSocketComm.hh"
#include "support/StandInServer.hh"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Eigen::Vector3d;
using nalt::TrainerSocketComm;
using nalt::Types;

class TrainerSocketCommTest : public testing::Test {
protected:
  void TearDown() override {
    // The port is static and outlives the singleton, so a value left here would leak into the next
    // test.
    TrainerSocketComm::port = 3200;
    nalt::STrainerSocketComm::destroy();
  }
};

TEST_F(TrainerSocketCommTest, CommandsLeaveQueuedTogetherInOneFrame) {
  testsupport::StandInServer monitor;
  TrainerSocketComm::port = monitor.port();
  nalt::STrainerSocketComm::initialize();
  TrainerSocketComm& comm = nalt::STrainerSocketComm::getInstance();
  comm.connect("127.0.0.1");

  // Had this call sent an empty frame, the play mode command would not be in frame 0 below.
  comm.send(); // nothing queued: no frame
  comm.setPlayMode(Types::BEFORE_KICKOFF);
  comm.setBallPosVel(Vector3d(0, 0, 0.4), Vector3d(0, 0, 0));
  comm.send();
  comm.kickOff();
  comm.send();

  std::string const first = "(playMode BeforeKickOff)(ball (pos 0 0 0.4) (vel 0 0 0))";
  EXPECT_EQ(56u, first.size());
  EXPECT_EQ(first, monitor.receivedFrame(0));
  EXPECT_EQ("(kickOff Left)", monitor.receivedFrame(1));
  // The header 0x38 is 56, the length checked above; header and payload together make the 60 bytes
  // compared, which leaves out the later kick-off frame.
  EXPECT_EQ(std::string("\0\0\0\x38", 4) + first, monitor.receivedBytes().substr(0, 60));
}

// The `make...` functions are static, so these cases need neither an instance nor a connection.
// The number cases sit at the edges of the format: 100000 still fits in six digits and stays
// plain, while 1234567 does not and becomes 1.23457e+06. Negative zero keeps its sign, and the
// out-of-range mode 99 gives an empty name.
TEST_F(TrainerSocketCommTest, CommandTexts) {
  struct Case {
    nalt::rf<nalt::Predicate> command;
    char const* text;
  } const cases[] = {
      {TrainerSocketComm::makeSetPlayModeMessage(Types::PLAY_ON), "(playMode PlayOn)"},
      {TrainerSocketComm::makeSetPlayModeMessage(Types::CORNER_KICK_RIGHT), "(playMode corner_kick_right)"},
      {TrainerSocketComm::makeSetPlayModeMessage(Types::KICKIN_LEFT), "(playMode KickIn_Left)"},
      {TrainerSocketComm::makeSetPlayModeMessage(Types::GAME_OVER), "(playMode GameOver)"},
      // Team-relative modes have no monitor name.
      {TrainerSocketComm::makeSetPlayModeMessage(Types::KICKOFF_US), "(playMode )"},
      {TrainerSocketComm::makeSetPlayModeMessage(Types::UNKNOWN_PLAYMODE), "(playMode )"},
      {TrainerSocketComm::makeSetPlayModeMessage(static_cast<Types::PlayMode>(99)), "(playMode )"},
      // Six significant digits, as a stream writes a double.
      {TrainerSocketComm::makeSetBallPosMessage(Vector3d(0.123456789, -1.5, 1234567)),
       "(ball (pos 0.123457 -1.5 1.23457e+06))"},
      {TrainerSocketComm::makeSetBallVelMessage(Vector3d(1e-7, 100000, -0.0)),
       "(ball (vel 1e-07 100000 -0))"},
      {TrainerSocketComm::makeSetBallPosVelMessage(Vector3d(1e300, 2, 3), Vector3d(4, 5, 6)),
       "(ball (pos 1e+300 2 3) (vel 4 5 6))"},
      {TrainerSocketComm::makeKickOffMessage(), "(kickOff Left)"},
      {TrainerSocketComm::makeInitMessage(), "(init)"},
      {TrainerSocketComm::makeSetTimeMessage(0), "(time 0)"},
      {TrainerSocketComm::makeSetTimeMessage(299.5), "(time 299.5)"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(c.text, c.command->toString());
}

TEST_F(TrainerSocketCommTest, ConnectFailuresThrow) {
  nalt::STrainerSocketComm::initialize();
  TrainerSocketComm& comm = nalt::STrainerSocketComm::getInstance();
  TrainerSocketComm::port = testsupport::StandInServer::refusingPort();
  EXPECT_THROW(comm.connect("127.0.0.1"), std::runtime_error);
  // These lie just outside the usable ports 1 to 65535. Cut to 16 bits, 65536 would turn into 0
  // and -1 into 65535, so an error is expected for the value as given.
  for (int port : {0, -1, 65536}) {
    TrainerSocketComm::port = port;
    EXPECT_THROW(comm.connect("127.0.0.1"), std::runtime_error) << port;
  }
}

} // namespace
