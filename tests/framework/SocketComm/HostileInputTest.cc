#include "LinkFixture.hh"

#include <cstddef>
#include <vector>

namespace linktest {
namespace {

using testsupport::StandInServer;

std::string const zeroError =
    "Found a zero in the parser buffer (this usually means that something went wrong "
    "with the agent<->server communication).\n";

TEST_F(LinkTest, ReportsAZeroByteAtItsColumnAndGoesOn) {
  struct Case {
    std::string payload;
    std::vector<std::size_t> cuts;
    std::string line;
    std::string textUpToTheZero;
  } cases[] = {
      {std::string("\0(syn)", 6),
       {},
       "There is a zero here on column 0 (len = 6)\n",
       "parser error, " + zeroError + " at character #0 with context: (len=6) "},
      {std::string("(a\0b)", 5),
       {},
       "There is a zero here on column 2 (len = 5)\n",
       "parser error, " + zeroError + " at character #2 with context: (len=5) (a"},
      // Columns count within the piece being fed.
      {std::string("(abc\0d)", 7),
       {6},
       "There is a zero here on column 2 (len = 5)\n",
       "parser error, " + zeroError + " at character #2 with context: (len=5) bc"},
  };
  for (auto const& c : cases) {
    d_server.sendSplit(StandInServer::frame(c.payload), c.cuts);
    testing::internal::CaptureStderr();
    std::string text = naltErrorOf([this] { d_comm.receive(); });
    EXPECT_EQ(c.line, testing::internal::GetCapturedStderr());
    EXPECT_EQ(c.textUpToTheZero, text);

    d_server.sendFrame("(next)");
    EXPECT_EQ(" (next)", receiveText());
  }
}

TEST_F(LinkTest, MalformedTextIsAParserErrorAndTheNextFrameIsFound) {
  std::string const lexerError = "unknown parser or lexer error (current char: 'b')\n";
  struct Case {
    std::string payload;
    std::vector<std::size_t> cuts;
    std::string error;
  } cases[] = {
      // Errors inside the payload are wrapped with where they happened.
      {"(a)b", {}, "parser error, " + lexerError + " at character #3 with context: (len=4) (a)b\n\n"},
      // The end of the message is not part of the payload: its errors pass unchanged.
      {"(a))", {}, "parse error, to many right parentises\n"},
      {"(a", {}, "parler warning (current char: '\n')\n"},
      // The rest of a bad frame, here looking like a frame of its own, is dropped with it.
      {std::string("(a)b\0\0\0\1x", 9),
       {8},
       "parser error, " + lexerError + " at character #3 with context: (len=4) (a)b\n\n"},
  };
  for (auto const& c : cases) {
    d_server.sendSplit(StandInServer::frame(c.payload), c.cuts);
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.error, naltErrorOf([this] { d_comm.receive(); }));
    testing::internal::GetCapturedStderr();

    d_server.sendFrame("(next)");
    EXPECT_EQ(" (next)", receiveText()) << c.payload;
  }
}

TEST_F(LinkTest, MessageEndingBeforeItsFrameDropsTheRest) {
  // A line feed at the top level ends the message; the parser must not be fed after that.
  std::string early = "(a)\n(b (c))";
  struct Case {
    nalt::Types::Side side;
    bool together;
    std::vector<std::size_t> cuts;
  } cases[] = {
      {nalt::Types::UNKNOWN_SIDE, true, {}},
      {nalt::Types::LEFT, false, {}},
      {nalt::Types::UNKNOWN_SIDE, false, {8}},
      {nalt::Types::LEFT, false, {8, 10}},
  };
  for (auto const& c : cases) {
    setSide(c.side);
    if (c.together) {
      d_server.sendFrames({early, "(next)"});
    } else {
      d_server.sendSplit(StandInServer::frame(early), c.cuts);
    }
    EXPECT_EQ(" (a)", receiveText());
    if (!c.together)
      d_server.sendFrame("(next)");
    EXPECT_EQ(" (next)", receiveText());
  }
}

TEST_F(LinkTest, CutOffLengthFieldAtTheEndOfAFullBufferIsKept) {
  // One read fills the whole receive buffer: a complete frame, then two bytes of the next
  // frame's length field. Taking the newest frame, the link must make room to read the rest.
  setSide(nalt::Types::LEFT);
  std::string bytes = StandInServer::frame(messageOfLength(65530)) + StandInServer::frame("(b)");
  ASSERT_EQ(nalt::SocketComm::s_bufferSize + 5, bytes.size());

  d_server.sendRaw(bytes.substr(0, nalt::SocketComm::s_bufferSize));
  d_server.waitUntilDelivered();
  d_server.sendRaw(bytes.substr(nalt::SocketComm::s_bufferSize));
  EXPECT_EQ(" (b)", receiveText());
}

TEST_F(LinkTest, GarbageWithoutFramesIsDropped) {
  // No zero byte at all: nothing in it can be a frame start.
  d_server.sendRaw(std::string(70000, 'z'));
  d_server.sendRaw("zz");
  d_server.sendFrame("(next)");
  EXPECT_EQ(" (next)", receiveText());

  // Zero bytes that start impossible lengths, one of them cut off at the end of the data.
  std::string bogus("\0\xff\xff\xff\0\0\xff", 7);
  for (auto side : {nalt::Types::UNKNOWN_SIDE, nalt::Types::LEFT}) {
    setSide(side);
    d_server.sendSplit(bogus + StandInServer::frame("(again)"), {bogus.size()});
    EXPECT_EQ(" (again)", receiveText());
  }
}

} // namespace
} // namespace linktest
