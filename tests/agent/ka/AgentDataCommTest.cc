#include "ka/AgentDataComm.hh"
#include "support/StandInServer.hh"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/system/system_error.hpp>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

/// A collector that accepts the link and reads only when asked to.
class SlowCollector {
public:
  SlowCollector()
      : d_acceptor(d_service, {boost::asio::ip::make_address("127.0.0.1"), 0}), d_socket(d_service) {}

  std::string port() const { return std::to_string(d_acceptor.local_endpoint().port()); }
  void accept() { d_acceptor.accept(d_socket); }
  void hangUp() { d_socket.close(); }

  /// The next frame's text.
  std::string readFrame() {
    unsigned char prefix[4];
    boost::asio::read(d_socket, boost::asio::buffer(prefix));
    std::uint32_t length = 0;
    for (unsigned char byte : prefix)
      length = (length << 8) | byte;
    std::string text(length, '\0');
    boost::asio::read(d_socket, boost::asio::buffer(text));
    return text;
  }

private:
  boost::asio::io_service d_service;
  boost::asio::ip::tcp::acceptor d_acceptor;
  boost::asio::ip::tcp::socket d_socket;
};

/// Frame i of a run: its number, then enough bytes to fill the connection's buffers in a few hundred.
std::string bigText(int i) {
  return std::to_string(i) + " " + std::string(64 * 1024, static_cast<char>('a' + i % 26));
}

TEST_F(DataLink, ACollectorThatDoesNotReadNeverStopsTheSender) {
  SlowCollector collector;
  d_comm.Comm::connect("127.0.0.1", collector.port());
  collector.accept();

  // Far more than the connection holds: the frames that do not fit are dropped, and that is said once.
  int const sent = 400;
  testing::internal::CaptureStderr();
  for (int i = 0; i < sent; ++i)
    d_comm.sendData(bigText(i));
  std::string const said = testing::internal::GetCapturedStderr();
  std::size_t const dropped = d_comm.getDroppedFrames();
  EXPECT_GT(dropped, 0u);
  EXPECT_LT(dropped, std::size_t(sent));
  EXPECT_EQ("(AgentDataComm::sendData) The collector does not keep up: frames it cannot take are dropped\n",
            said);

  // Once the collector reads again, what was taken arrives as whole frames in order, the one the
  // connection took in part finished before the next.
  std::vector<std::string> received;
  std::atomic<bool> ended{false};
  std::thread reader([&] {
    for (std::string text = collector.readFrame(); text != "end"; text = collector.readFrame())
      received.push_back(text);
    ended = true;
  });
  testing::internal::CaptureStderr();
  for (int tries = 0; tries < 1000 && !ended; ++tries) {
    d_comm.sendData("end");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  reader.join();
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  ASSERT_EQ(std::size_t(sent) - dropped, received.size());
  int last = -1;
  for (std::string const& text : received) {
    int i = std::stoi(text);
    EXPECT_GT(i, last);
    EXPECT_EQ(bigText(i), text);
    last = i;
  }
}

TEST_F(DataLink, ACollectorThatHangsUpMakesSendingFailNotTheProcess) {
  SlowCollector collector;
  d_comm.Comm::connect("127.0.0.1", collector.port());
  collector.accept();
  collector.hangUp();
  // The first write may still be taken; a later one finds the connection gone (and raises no signal).
  bool failed = false;
  for (int i = 0; i < 100 && !failed; ++i) {
    try {
      d_comm.sendData("0.5 1");
    } catch (boost::system::system_error const&) {
      failed = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(failed);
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

// Players of other processes on the machine (a trial's, say) dial the same port: the stand-in must
// keep waiting for the client of the test.
TEST_F(DataLink, ACollectorStandInTakesOnlyItsOwnProcessesClientFixedPort) {
  StandInServer collector(15124);
  FILE* other = popen("bash -c 'exec 3<>/dev/tcp/127.0.0.1/15124 && echo connected'", "r");
  ASSERT_NE(nullptr, other);
  char line[32] = {};
  ASSERT_NE(nullptr, fgets(line, sizeof line, other));
  EXPECT_STREQ("connected\n", line);
  d_comm.connect("127.0.0.1");
  d_comm.sendData("1 2");
  EXPECT_EQ("1 2", collector.receivedFrame(0));
  pclose(other);
}

TEST_F(DataLink, WithoutCollectorOnTheFixedPortConnectAndSendFail) {
  testing::internal::CaptureStdout();
  EXPECT_THROW(d_comm.connect("127.0.0.1"), boost::system::system_error);
  EXPECT_EQ("(AgentDataComm::connect) Trying to connect\n", testing::internal::GetCapturedStdout());
  EXPECT_FALSE(d_comm.isConnected());
  EXPECT_THROW(d_comm.sendData("0.5 1"), boost::system::system_error);
}

} // namespace
