#include "ka/AgentDataComm.hh"
#include "support/StandInServer.hh"

#include <gtest/gtest.h>

#include <boost/system/system_error.hpp>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using ka::AgentDataComm;
using ka::Comm;
using testsupport::StandInServer;

/// A collector's port, as the data link reads it.
std::string portOf(StandInServer const& collector) {
  return std::to_string(collector.port());
}

std::string typeBytes(Comm::MsgType type) {
  return std::string(reinterpret_cast<char const*>(&type), sizeof type);
}

class DataLink : public testing::Test {
protected:
  boost::asio::io_service d_service;
  AgentDataComm d_comm{d_service};
};

TEST_F(DataLink, FramesReachTheCollectorByteForByte) {
  StandInServer collector;
  d_comm.Comm::connect("127.0.0.1", portOf(collector));
  ASSERT_TRUE(d_comm.isConnected());

  d_comm.sendData("0.5 1");
  d_comm.sendData("");
  EXPECT_TRUE(d_comm.sendMsg(Comm::s_dataType));
  EXPECT_TRUE(d_comm.sendMsg(Comm::s_dataType, std::string("ab")));

  // 9, 4, 8 and 10 bytes.
  ASSERT_EQ(typeBytes(7) + "ab", collector.receivedFrame(3));
  EXPECT_EQ(std::string("\0\0\0\5"
                        "0.5 1",
                        9) +
                std::string(4, '\0') + std::string("\0\0\0\4", 4) + typeBytes(7) +
                std::string("\0\0\0\6", 4) + typeBytes(7) + "ab",
            collector.receivedBytes());
}

TEST_F(DataLink, TypedFramesThatDoNotFitTheBufferAreRefused) {
  StandInServer collector;
  d_comm.Comm::connect("127.0.0.1", portOf(collector));
  std::string const largest(Comm::s_maxPayload, 'x');
  std::string const tooLong(Comm::s_maxPayload + 1, 'x');

  EXPECT_THROW(d_comm.sendMsg(3, tooLong), std::length_error);
  EXPECT_THROW(d_comm.sendMsg(3, tooLong.data(), static_cast<int>(tooLong.size())), std::length_error);
  EXPECT_THROW(d_comm.sendMsg(3, largest.data(), -1), std::length_error);
  EXPECT_THROW(d_comm.sendMsg(3, nullptr, 2), std::invalid_argument);
  EXPECT_TRUE(d_comm.isConnected());

  // The largest that fits fills the buffer exactly; it is the first thing the collector gets.
  EXPECT_TRUE(d_comm.sendMsg(3, largest));
  EXPECT_EQ(typeBytes(3) + largest, collector.receivedFrame(0));
}

TEST_F(DataLink, PreparedFramesMustFitTheCallersBuffer) {
  char out[9];
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(9u, Comm::prepareMsg(out, sizeof out, "0.5 1"));
  EXPECT_EQ(std::string("\0\0\0\5"
                        "0.5 1",
                        9),
            std::string(out, 9));
  EXPECT_THROW(Comm::prepareMsg(out, sizeof out, "0.5 12"), std::length_error);
  EXPECT_THROW(Comm::prepareMsg(out, 3, ""), std::length_error);
}

TEST_F(DataLink, ReadsTypedFramesAndDropsTheLinkOnAnOversizedLength) {
  StandInServer collector;
  d_comm.Comm::connect("127.0.0.1", portOf(collector));
  d_comm.startRead();

  auto runUntil = [this](auto done) {
    // Each step waits for the next completion; one that never comes fails the test.
    while (!done())
      if (d_service.run_one_for(std::chrono::seconds(10)) == 0) {
        ADD_FAILURE() << "the link stopped reading";
        return;
      }
  };

  testing::internal::CaptureStdout();
  collector.sendRaw(StandInServer::frame(typeBytes(3) + "odd"));
  collector.sendRaw(StandInServer::frame(typeBytes(7) + "0.5 1"));
  runUntil([this] { return d_comm.hasNewData(); });
  EXPECT_EQ("0.5 1", d_comm.getReceivedData());
  EXPECT_EQ("(AgentDataComm::handleReadMsg) Got something of type: 3\n"
            "(AgentDataComm::handleReadMsg) Unexpected message type: 3, bytes transfered: 7\n"
            "odd\n"
            "(AgentDataComm::handleReadMsg) Got something of type: 7\n",
            testing::internal::GetCapturedStdout());

  // A length beyond the 1 MiB buffer: the rest could only be misread, so the link is dropped.
  testing::internal::CaptureStderr();
  collector.sendRaw(std::string("\0\x10\0\x01", 4) + typeBytes(7) + "more");
  runUntil([this] { return !d_comm.isConnected(); });
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("connection dropped"));
  EXPECT_THROW(d_comm.sendData("x"), boost::system::system_error);
}

// The collector's own port: these tests hold the fixed-port lock.
TEST_F(DataLink, ConnectsToTheCollectorOnItsFixedPort) {
  StandInServer collector(15124);
  testing::internal::CaptureStdout();
  d_comm.connect("127.0.0.1");
  EXPECT_EQ("(AgentDataComm::connect) Trying to connect\n(AgentDataComm::connect) Done\n",
            testing::internal::GetCapturedStdout());
  d_comm.sendData("1 2");
  EXPECT_EQ("1 2", collector.receivedFrame(0));
}

TEST_F(DataLink, WithoutCollectorOnTheFixedPortConnectAndSendFail) {
  testing::internal::CaptureStdout();
  EXPECT_THROW(d_comm.connect("127.0.0.1"), boost::system::system_error);
  EXPECT_EQ("(AgentDataComm::connect) Trying to connect\n", testing::internal::GetCapturedStdout());
  EXPECT_FALSE(d_comm.isConnected());
  EXPECT_THROW(d_comm.sendData("0.5 1"), boost::system::system_error);
}

} // namespace
