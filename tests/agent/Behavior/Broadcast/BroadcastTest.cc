/*
 * Checks when Broadcast speaks, which positions it sends and how they are packed into the message.
 * The tests place records in the scene, adjust their spread, then set the clock and generate a
 * goal, whose "Say" text is the result. entriesIn unpacks a non-empty text with MessageReader, so
 * it pins the bit layout too. A spread is set after placing, because a placed record starts with
 * the default one.
 */
#include "Behavior/Broadcast/Broadcast.hh"

#include "Localizer/Localizer.hh"
#include "Message/Message.hh"
#include "MessageReader/MessageReader.hh"
#include "WorldModel/WorldModel.hh"
#include "support/ConfText.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using nalt::Types;
using testsupport::PlayerScene;
using vorn::Broadcast;
using vorn::Message;

namespace {

// x and y are 8-bit steps across the field: on the 30 x 20 field 0 stands for -15 or -10 and 255
// for +15 or +10. flag is 1 for a lying player.
struct Entry {
  unsigned object;
  unsigned x;
  unsigned y;
  unsigned flag;
};

// The entries of a broadcast message of the left side.
std::vector<Entry> entriesIn(std::string const& text) {
  // The reads must follow the message's order and widths: after type and side a 3-bit count, then
  // 5 + 8 + 8 + 1 = 22 bits an entry. One wrong width shifts everything read after it.
  vorn::MessageReader reader(text);
  EXPECT_EQ(Message::BROADCAST, reader.readMessageType());
  EXPECT_EQ(0u, reader.readSide());
  unsigned count = reader.readUnsignedIntBits(3);
  std::vector<Entry> entries;
  for (unsigned i = 0; i < count; ++i) {
    Entry e;
    e.object = reader.readUnsignedIntBits(5);
    e.x = reader.readUnsignedIntBits(8);
    e.y = reader.readUnsignedIntBits(8);
    e.flag = reader.readUnsignedIntBits(1);
    entries.push_back(e);
  }
  return entries;
}

// Sets a record's positional spread: a root-mean-square standard deviation of s.
void spread(nalt::rf<nalt::DynamicObjectInfo> const& record, double s) {
  Eigen::MatrixXd sigma = record->globalDistribution->getSigma();
  // Only the position block changes. Equal variances of s * s on the three axes average to s * s,
  // whose root is s.
  sigma.topLeftCorner<3, 3>() = s * s * Eigen::Matrix3d::Identity();
  record->globalDistribution->setSigma(sigma);
}

/// Shirt number 2 at (-3, 1); its broadcast slot is step 4 of every 24 (0.08 s, 0.56 s, ...).
/// Placed records have the spread 0.1, the default threshold.
class BroadcastTest : public ::testing::Test {
protected:
  BroadcastTest() {
    scene.me(-3, 1);
    // The empty configuration is in place before the behaviour is built, so the defaults apply.
    // The fixed seed makes draws from std::rand repeat from run to run.
    testsupport::useConf("<conf/>");
    broadcast = new Broadcast("broadcast", "tree");
    std::srand(5);
  }

  std::string said(double t) {
    // The slot is judged by the scene's clock, so the time must be set before the goal is
    // generated.
    scene.time(t);
    return testsupport::textOf(*broadcast->generateGoal(0, 0), "Say");
  }
  nalt::rf<nalt::PlayerInfo> me() const { return nalt::Singleton<nalt::Localizer>::getInstance().getMe(); }

  PlayerScene scene;
  nalt::rf<Broadcast> broadcast;
};

} // namespace

TEST_F(BroadcastTest, SaysNothingOutsideItsSlot) {
  // Its own estimate is well within the threshold, so silence can come only from the clock. With
  // 0.02 s steps, 0.06 and 0.1 are steps 3 and 5, while 0.56 is step 28 = 24 + 4.
  spread(me(), 0.01);
  EXPECT_EQ(0.1, broadcast->getVarianceThreshold());
  for (double t : {0.06, 0.1, 0.04, 0.48, 0.54})
    EXPECT_EQ("", said(t)) << t;
  EXPECT_NE("", said(0.08));
  EXPECT_NE("", said(0.56));
}

TEST_F(BroadcastTest, NothingWellLocalisedNothingSaid) {
  spread(me(), 1);
  for (unsigned u = 3; u <= 6; ++u)
    spread(scene.mate(u, u, u), 0.5);
  // Just over the threshold of 0.1. With no candidate left the text is empty, not a message with a
  // count of zero.
  spread(scene.opponent(1, 10, 0), 0.11);
  EXPECT_EQ("", said(0.08));
}

TEST_F(BroadcastTest, ItselfFirstThenFourDrawnAmongTheWellLocalised) {
  std::set<unsigned> good;
  for (unsigned u = 3; u <= 6; ++u) {
    scene.mate(u, u, -u);
    good.insert(Types::TEAMMATE1 + u - 1);
  }
  for (unsigned u = 1; u <= 4; ++u) {
    scene.opponent(u, u, u);
    good.insert(Types::OPPONENT1 + u - 1);
  }
  // Neither of these two may be drawn: 7 is too uncertain, 8 is certain enough but dead.
  spread(scene.mate(7, 0, 0), 0.2);
  scene.mate(8, 1, 1).dead();
  spread(me(), 0.01);

  std::set<unsigned> drawn;
  for (double t : {0.08, 0.56, 1.04, 1.52, 2.0, 2.48}) {
    std::string text = said(t);
    EXPECT_EQ(20u, text.size());
    EXPECT_TRUE(Message::isSayable(text));
    std::vector<Entry> entries = entriesIn(text);
    ASSERT_EQ(5u, entries.size());
    // Itself at (-3, 1) on the 30 x 20 field: 255 * 12 / 30 = 102, 255 * 11 / 20 = 140.25.
    EXPECT_EQ(unsigned(Types::TEAMMATE2), entries[0].object);
    EXPECT_EQ(102u, entries[0].x);
    EXPECT_EQ(140u, entries[0].y);
    // A set drops duplicates, so a size of four proves that no object is sent twice in one
    // message.
    std::set<unsigned> objects;
    for (unsigned i = 1; i < 5; ++i) {
      EXPECT_EQ(1u, good.count(entries[i].object)) << entries[i].object;
      objects.insert(entries[i].object);
      drawn.insert(entries[i].object);
    }
    EXPECT_EQ(4u, objects.size());
  }
  // The choice is random: over six slots more than four of the eight are drawn.
  EXPECT_GT(drawn.size(), 4u);
}

// The limits differ at equality: a spread of exactly 0.1 passes for the others, but the agent
// needs less than 0.1 to send itself.
TEST_F(BroadcastTest, AtTheThresholdOthersStayButItselfIsLeftOut) {
  // Every placed record, the agent's own included, has exactly the threshold's spread.
  scene.mate(3, -14, 9).lying();
  scene.opponent(11, 20, -15); // off the field: clamped onto it
  std::vector<Entry> entries = entriesIn(said(0.08));
  ASSERT_EQ(2u, entries.size());
  // The order is not asserted, so entries are told apart by object number. 8.5 becomes 9 and
  // 242.25 becomes 242: values are rounded, not cut off.
  for (Entry const& e : entries) {
    if (e.object == Types::TEAMMATE3) {
      EXPECT_EQ(1u, e.flag);
      EXPECT_EQ(9u, e.x);   // 255 * 1 / 30 = 8.5
      EXPECT_EQ(242u, e.y); // 255 * 19 / 20 = 242.25
    } else {
      EXPECT_EQ(unsigned(Types::OPPONENT11), e.object);
      EXPECT_EQ(0u, e.flag);
      EXPECT_EQ(255u, e.x);
      EXPECT_EQ(0u, e.y);
    }
  }
}

TEST_F(BroadcastTest, AnEstimateThatIsNoNumberIsNotSent) {
  spread(me(), 0.01);
  // Mate 3 has no valid position; mate 4 has one, but no valid spread. Comparisons with NaN are
  // false, so merely rejecting spreads above the threshold would let mate 4 through.
  scene.mate(3, NAN, 0);
  spread(scene.mate(4, 1, 1), NAN);
  std::vector<Entry> entries = entriesIn(said(0.08));
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ(unsigned(Types::TEAMMATE2), entries[0].object);
}

// A sort comparator must be a strict ordering, so an element compared with itself has to give
// false.
TEST(BroadcastOrder, ByAscendingVariance) {
  Broadcast::ObjectPosition a{1, Eigen::Vector3d::Zero(), 0.05, false};
  Broadcast::ObjectPosition b{2, Eigen::Vector3d::Zero(), 0.07, false};
  EXPECT_TRUE(vorn::varianceComparer(a, b));
  EXPECT_FALSE(vorn::varianceComparer(b, a));
  EXPECT_FALSE(vorn::varianceComparer(a, a));
}
