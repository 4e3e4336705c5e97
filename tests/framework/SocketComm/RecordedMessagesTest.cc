#include "LinkFixture.hh"
#include "support/TestData.hh"

#include <cstddef>
#include <vector>

namespace linktest {
namespace {

/// The words and parentheses of an s-expression text, blanks dropped.
std::vector<std::string> tokens(std::string const& text) {
  std::vector<std::string> out;
  std::string word;
  auto flush = [&] {
    if (!word.empty())
      out.push_back(word);
    word.clear();
  };
  for (char c : text) {
    if (c == '(' || c == ')') {
      flush();
      out.emplace_back(1, c);
    } else if (c == ' ' || c == '\t') {
      flush();
    } else {
      word += c;
    }
  }
  flush();
  return out;
}

TEST_F(LinkTest, EveryRecordedServerMessageComesThroughWhole) {
  // Each recording goes out as one stream, as a server that is ahead of the player would send
  // it; with the side unknown no message may be lost, wherever the reads cut the stream.
  std::size_t total = 0;
  for (auto const& name : testsupport::recordedPerceptionFiles()) {
    auto lines = testsupport::readLines(testsupport::dataPath("samples/" + name));
    d_server.sendFrames(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      d_comm.receive();
      auto root = d_comm.getPredicate();
      ASSERT_TRUE(root) << name << ":" << i + 1;
      EXPECT_EQ(nalt::Predicate::ANONYMOUS_LIST, root->getType());
      ASSERT_EQ(tokens(lines[i]), tokens(root->toString())) << name << ":" << i + 1;
    }
    total += lines.size();
  }
  EXPECT_GT(total, 1000u);
}

TEST_F(LinkTest, RecordedMessagesInStepWithTheClient) {
  // As in play: the side is known, and the server sends each message in answer to the client's
  // frame, so taking the newest frame loses nothing.
  setSide(nalt::Types::LEFT);
  auto lines =
      testsupport::readLines(testsupport::dataPath("samples/" + testsupport::recordedPerceptionFiles()[0]));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    d_server.awaitFrames(i + 1);
    d_server.sendFrame(lines[i]);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    d_comm.sendMessage("(syn)");
    d_comm.receive();
    ASSERT_EQ(tokens(lines[i]), tokens(d_comm.getPredicate()->toString())) << i + 1;
  }
  EXPECT_EQ(lines.size(), d_server.receivedFrameCount());
}

} // namespace
} // namespace linktest
