/*
 * Checks the sending side of the link: `sendMessage` frames a text at once, while `send` joins the
 * queued predicates into one frame and empties the queue. The server's record of received frames
 * and raw bytes shows what really left.
 */
#include "LinkFixture.hh"

#include "Predicate/Predicate.hh"

#include <stdexcept>

namespace linktest {
namespace {

using nalt::Predicate;
using nalt::rf;

TEST_F(LinkTest, FrameIsBigEndianLengthThenText) {
  d_comm.sendMessage("(syn)");
  EXPECT_EQ("(syn)", d_server.receivedFrame(0));
  EXPECT_EQ(std::string("\0\0\0\5(syn)", 9), d_server.receivedBytes());

  // The length 0x010203 has a different value in each of its lower bytes, so a wrong byte order
  // would show. Its header starts at offset 9, after the first frame's 4 + 5 bytes.
  std::string longText(0x010203, 'x');
  d_comm.sendMessage(longText);
  EXPECT_EQ(longText, d_server.receivedFrame(1));
  EXPECT_EQ(std::string("\0\1\2\3", 4), d_server.receivedBytes().substr(9, 4));
}

TEST_F(LinkTest, SendJoinsEverythingQueuedIntoOneFrame) {
  d_comm.send(); // nothing queued: nothing sent

  rf<Predicate> joint = new Predicate("", Predicate::ANONYMOUS_LIST);
  rf<Predicate> he1 = new Predicate("he1", Predicate::NAMED_LIST);
  he1->pushLeaf(28.648);
  joint->push(he1);
  rf<Predicate> say = new Predicate("say", Predicate::NAMED_LIST);
  say->push(new Predicate("hello", Predicate::LEAF));
  d_comm.queue(joint);
  d_comm.queue(say);
  d_comm.queue(new Predicate("syn", Predicate::NAMED_LIST));
  d_comm.send();
  d_comm.send(); // the queue was emptied

  d_comm.sendMessage("(end)");
  EXPECT_EQ(" (he1 28.648)(say hello)(syn)", d_server.receivedFrame(0));
  EXPECT_EQ("(end)", d_server.receivedFrame(1));
  // Two frames in total prove that neither `send` with an empty queue wrote anything.
  EXPECT_EQ(2u, d_server.receivedFrameCount());
}

TEST_F(LinkTest, WritingToAClosedServerIsADeadConnectionNotASignal) {
  d_server.close();
  // The first writes may still be taken by the system before it learns that the peer is gone.
  bool died = false;
  for (int attempt = 0; attempt < 100 && !died; ++attempt) {
    try {
      // A write to a closed peer can raise SIGPIPE, which by default ends the process, so reaching
      // the catch also shows that no such signal got through.
      d_comm.sendMessage("(syn)");
    } catch (nalt::ConnectionDied const&) {
      died = true;
    }
  }
  EXPECT_TRUE(died);
}

} // namespace
} // namespace linktest
