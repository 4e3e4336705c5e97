#include "LinkFixture.hh"

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace linktest {
namespace {

using testsupport::StandInServer;

TEST_F(LinkTest, ParsesTheFrameIntoATree) {
  d_server.sendFrame("(time (now 12.3))(GS (t 0.00))");
  d_comm.receive();
  auto root = d_comm.getPredicate();
  ASSERT_EQ(2u, root->size());
  EXPECT_EQ("time", root->getChildPredicate(0)->getName());
  EXPECT_EQ(" (time (now 12.3)) (GS (t 0.00))", root->toString());
}

TEST_F(LinkTest, TakesTheFirstFrameUntilTheSideIsKnownThenTheNewest) {
  // The side arrives once, early: no frame may be skipped before it is known.
  d_server.sendFrames({"(a)", "(b)", "(c)"});
  d_server.waitUntilDelivered();
  EXPECT_EQ(" (a)", receiveText());
  EXPECT_EQ(" (b)", receiveText());
  setSide(nalt::Types::LEFT);
  EXPECT_EQ(" (c)", receiveText());

  d_server.sendFrames({"(d)", "(e)", "(f)"});
  d_server.waitUntilDelivered();
  EXPECT_EQ(" (f)", receiveText());

  setSide(nalt::Types::RIGHT);
  d_server.sendFrames({"(g)", "(h)"});
  d_server.waitUntilDelivered();
  EXPECT_EQ(" (h)", receiveText());
}

TEST_F(LinkTest, PutsTogetherFramesSplitAcrossReads) {
  std::string frame = StandInServer::frame("(a (b c))(d)");
  std::string older = StandInServer::frame("(old)");
  struct Case {
    nalt::Types::Side side;
    std::string bytes;
    std::vector<std::size_t> cuts;
  } cases[] = {
      {nalt::Types::UNKNOWN_SIDE, frame, {1}},
      {nalt::Types::UNKNOWN_SIDE, frame, {2}},
      {nalt::Types::LEFT, frame, {3}},
      {nalt::Types::LEFT, frame, {4}},
      {nalt::Types::UNKNOWN_SIDE, frame, {5, 9, 15}},
      {nalt::Types::LEFT, frame, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      // A newer frame whose length field is cut off behind a complete older one.
      {nalt::Types::LEFT, older + frame, {older.size() + 2}},
      {nalt::Types::LEFT, older + frame, {older.size() + 3, older.size() + 7}},
  };
  for (auto const& c : cases) {
    setSide(c.side);
    d_server.sendSplit(c.bytes, c.cuts);
    EXPECT_EQ(" (a (b c)) (d)", receiveText()) << "cut at " << c.cuts.front();
  }
}

TEST_F(LinkTest, DropsFramesLongerThanTheLimit) {
  struct Case {
    nalt::Types::Side side;
    std::size_t length;
    bool accepted;
  } cases[] = {
      {nalt::Types::UNKNOWN_SIDE, 65534, true},   {nalt::Types::LEFT, 65534, true},
      {nalt::Types::UNKNOWN_SIDE, 65535, false},  {nalt::Types::LEFT, 65535, false},
      {nalt::Types::UNKNOWN_SIDE, 200000, false},
  };
  for (auto const& c : cases) {
    setSide(c.side);
    std::string big = messageOfLength(c.length);
    ASSERT_EQ(c.length, big.size());
    d_server.sendFrame(big);
    d_server.sendFrame("(next)");
    if (c.accepted) {
      d_comm.receive();
      EXPECT_EQ(big.size() + 1, d_comm.getPredicate()->toString().size());
    }
    EXPECT_EQ(" (next)", receiveText()) << c.length;
  }
}

TEST_F(LinkTest, HearsAServerThatAnswersAfterTheReadsOwnWaitRanOut) {
  // The blocking read waits a bounded time, then polls take over until the silence limit: data that
  // comes later than the read's wait, whole or as the rest of a frame, is still received.
  auto late = [this](std::string const& bytes) {
    return std::thread([this, bytes] {
      std::this_thread::sleep_for(std::chrono::milliseconds(2 * nalt::SocketComm::s_readWaitMs));
      d_server.sendRaw(bytes);
    });
  };
  std::thread whole = late(StandInServer::frame("(late)"));
  EXPECT_EQ(" (late)", receiveText());
  whole.join();

  std::string const split = StandInServer::frame("(later)");
  d_server.sendRaw(split.substr(0, 6));
  d_server.waitUntilDelivered();
  std::thread rest = late(split.substr(6));
  EXPECT_EQ(" (later)", receiveText());
  rest.join();
}

TEST_F(LinkTest, GivesUpAfterMoreThanFiveSecondsOfSilence) {
  // A server that stays connected and says nothing, on the blocking descriptor start-up leaves: the
  // link waits no longer than the limit. The clock moves on by 4.999 s per reading, so the first
  // wait lasts a millisecond and the second reading is past the limit.
  d_clock.d_step = 4999000;
  d_comm.setTimeSource([this] { return d_clock.read(); });
  long start = d_clock.d_last;
  EXPECT_EQ("Server seems to have given up", runtimeErrorOf([this] { d_comm.receive(); }));
  EXPECT_EQ(2 * 4999000, d_clock.d_last - start);

  // Silence in the middle of a frame: the frame is given up and so is the server.
  d_comm.setTimeSource([this] { return d_clock.read(); });
  d_server.sendRaw(StandInServer::frame("(abcdef)").substr(0, 7));
  d_server.waitUntilDelivered();
  EXPECT_EQ("Server seems to have given up", runtimeErrorOf([this] { d_comm.receive(); }));

  // A server that speaks again is heard again, from a fresh frame.
  d_server.sendFrame("(back)");
  d_server.waitUntilDelivered();
  EXPECT_EQ(" (back)", receiveText());
}

TEST_F(LinkTest, ClosedConnectionIsReportedAtOnce) {
  // Closed inside a frame and then before a frame: no waiting for the silence limit either time
  // (the clock moves on by a second per reading).
  d_server.sendRaw(StandInServer::frame("(cut short)").substr(0, 8));
  d_server.close();
  long start = d_clock.d_last;
  for (int i = 0; i < 2; ++i) {
    EXPECT_THROW(d_comm.receive(), nalt::ConnectionDied);
    EXPECT_EQ("connection died", runtimeErrorOf([this] { d_comm.receive(); }));
  }
  EXPECT_LT(d_clock.d_last - start, 5000000);
}

TEST_F(LinkTest, NoSocketMeansTheConnectionDied) {
  d_comm.setSocket(wexo::Socket());
  EXPECT_EQ("connection died", runtimeErrorOf([this] { d_comm.receive(); }));
}

TEST_F(LinkTest, WithoutParsingReceiveOnlyDrains) {
  d_server.sendFrame("(ignored)");
  d_server.waitUntilDelivered();
  d_comm.parseInput(false);
  d_comm.receive();
  EXPECT_EQ("", d_comm.getPredicate()->toString());
  EXPECT_FALSE(d_comm.nextMessage());
}

} // namespace
} // namespace linktest
