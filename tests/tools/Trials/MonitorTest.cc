// The monitor link's framing against a stand-in server, and the monitor commands' text.
#include "trials/Monitor.hh"
#include "support/StandInServer.hh"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>

using namespace trials;
using testsupport::StandInServer;

namespace {

// Connects a Monitor to a StandInServer and feeds it frames told apart by the game time that
// header() writes, so a time in the scene names the frame it came from. Calls to next() drive the
// reading, and scene() then shows the state reached, so a test reads before it looks. The command
// checks need no connection and compare whole strings.
std::string header(double time) {
  return "((time " + std::to_string(time) + "))";
}

TEST(Monitor, ReadsFramesHoweverTheyArriveAndSendsCommandsAsFrames) {
  StandInServer server;
  Monitor monitor(server.port());
  // Two frames in one write, then one in three pieces, then a large one.
  server.sendRaw(StandInServer::frame(header(1)) + StandInServer::frame(header(2)));
  std::string const third = StandInServer::frame(header(3));
  // The first piece is two bytes, so it ends inside the four-byte length: the reader has to keep a
  // partial length until the rest arrives.
  server.sendSplit(third, {2, 9});
  std::string large = header(4) + "(RSG 0 1)(";
  while (large.size() < 300000)
    large += "(nd TRF (SLT 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1))";
  server.sendFrame(large + ")");
  std::vector<double> times;
  // Leaving the loop on anything but a message makes a lost frame show up as a short list, not an
  // endless wait.
  while (times.size() < 4 && monitor.next(10) == Monitor::Next::Message)
    times.push_back(monitor.scene().gameTime);
  EXPECT_EQ((std::vector<double>{1, 2, 3, 4}), times);
  EXPECT_EQ(4u, monitor.scene().count);
  // Counted from messages, not from the game time: 4 frames of 0.04 s give 0.16 s while the game
  // time stands at 4.
  EXPECT_NEAR(0.16, monitor.scene().seconds(), 1e-9);
  EXPECT_EQ(Monitor::Next::Quiet, monitor.next(0.05));

  monitor.send("(playMode PlayOn)");
  EXPECT_EQ("(playMode PlayOn)", server.receivedFrame(0));

  // A frame that cannot be read still stands for a monitor step.
  server.sendFrame("junk");
  EXPECT_EQ(Monitor::Next::Message, monitor.next(10));
  EXPECT_EQ(1u, monitor.unreadable());
  EXPECT_EQ(5u, monitor.scene().count);
  EXPECT_EQ(4, monitor.scene().gameTime);

  server.close();
  EXPECT_EQ(Monitor::Next::Closed, monitor.next(10));
  EXPECT_EQ("the server closed the monitor connection", monitor.closedBecause());
  EXPECT_THROW(monitor.send("(playMode PlayOn)"), std::runtime_error);
}

TEST(Monitor, ALengthNoServerSendsClosesTheConnection) {
  StandInServer server;
  Monitor monitor(server.port());
  // Four 0xff bytes read as 4294967295 in either byte order. Only four more bytes follow, so the
  // length alone has to cause the refusal.
  server.sendRaw(std::string("\xff\xff\xff\xff", 4) + "more");
  EXPECT_EQ(Monitor::Next::Closed, monitor.next(10));
  EXPECT_NE(std::string::npos, monitor.closedBecause().find("4294967295 bytes")) << monitor.closedBecause();
}

TEST(Monitor, APortThatRefusesFailsAfterTheConnectTime) {
  EXPECT_THROW(Monitor(StandInServer::refusingPort(), 0.2), std::runtime_error);
}

TEST(MonitorCommands, WriteNumbersInTheServersFormWhateverTheLocale) {
  // The heading goes in as radians and comes out as degrees less 90: 0 gives -90, pi/2 gives 0.
  EXPECT_EQ("(agent (unum 3) (team Right) (move 1.0000 -2.5000 0.4000 -90.0000))",
            command::moveRobot(Side::Right, 3, 1, -2.5, 0.4, 0));
  EXPECT_EQ("(agent (unum 1) (team Left) (move 0.0000 0.0000 0.5000 0.0000))",
            command::moveRobot(Side::Left, 1, 0, 0, 0.5, M_PI / 2));
  EXPECT_EQ("(ball (pos 1.0000 2.0000 0.0420) (vel 0.0000 -3.0000 0.0000))",
            command::placeBall({1, 2, 0.042}, {0, -3, 0}));
  EXPECT_EQ("(playMode PlayOn)", command::playMode("PlayOn"));
  EXPECT_EQ("(kickOff Right)", command::kickOff(Side::Right));
  EXPECT_EQ("(time 0.0000)", command::gameTime(0));
  // The parenthesis in this name would end the command early and begin a second one.
  EXPECT_THROW(command::playMode("PlayOn) (kill"), std::invalid_argument);
  EXPECT_THROW(command::placeBall({std::numeric_limits<double>::quiet_NaN(), 0, 0}), std::invalid_argument);
  EXPECT_THROW(command::gameTime(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

} // namespace
