// Perception messages come from the network: broken, reordered or hostile ones must decode
// without harm.
#include "Cochlea/Cochlea.hh"
#include "support/Messages.hh"
#include "support/TestData.hh"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using nalt::Cochlea;
using testsupport::parseMessage;

namespace {

class CochleaHostile : public ::testing::Test {
protected:
  // Team and joint alias are set up so that a broken player or joint perceptor is refused for its
  // own defect, and not because its names mean nothing.
  CochleaHostile() {
    cochlea.setTeamName("TeamA");
    cochlea.setTranslation("hj1", "head1");
  }

  void decode(std::string const& text) { cochlea.update(parseMessage(text)); }

  // Every slot other than the given ones is empty (iTeam holding its 2 for "no team field").
  void expectOnly(std::initializer_list<Cochlea::InfoID> filled, std::string const& context) {
    for (int i = 0; i < Cochlea::iInfoID; ++i) {
      auto id = static_cast<Cochlea::InfoID>(i);
      Eigen::Vector4d value = cochlea.getInfo(id);
      if (id == Cochlea::iTeam && value == Eigen::Vector4d(2, 0, 0, 0))
        continue;
      // A slot in the list may hold any value, even zero, so callers check the contents of the
      // filled slots themselves. The others must be exactly zero, without tolerance.
      if (std::find(filled.begin(), filled.end(), id) == filled.end()) {
        EXPECT_TRUE(value.isZero(0)) << context << ": " << Cochlea::nameOf(id) << " " << value.transpose();
      }
    }
  }

  // Reads everything a message can leave behind with numbers in it: slots, stamps, steps, lines,
  // points, the ground truth and the heard message. A failed ASSERT leaves only this helper, so
  // the calling test goes on with its next message.
  void expectFinite(std::string const& context) {
    for (int i = 0; i < Cochlea::iInfoID; ++i) {
      auto id = static_cast<Cochlea::InfoID>(i);
      ASSERT_TRUE(cochlea.getInfo(id).allFinite()) << context << ": " << Cochlea::nameOf(id);
      ASSERT_TRUE(std::isfinite(cochlea.getTimestamp(id)) && std::isfinite(cochlea.getDt(id))) << context;
    }
    for (auto const& line : cochlea.getLines())
      ASSERT_TRUE(line.cartesian1.allFinite() && line.cartesian2.allFinite() && std::isfinite(line.length))
          << context;
    for (auto const& point : cochlea.getLinePoints())
      ASSERT_TRUE(point.allFinite()) << context;
    ASSERT_TRUE(cochlea.getSelfTransformGT().matrix().allFinite()) << context;
    ASSERT_TRUE(std::isfinite(cochlea.getHeardMessage().time)) << context;
    ASSERT_TRUE(std::isfinite(cochlea.getHeardMessage().direction)) << context;
  }

  Cochlea cochlea;
};

TEST_F(CochleaHostile, NamesOutsideTheJointAndFootSlotsWriteNothing) {
  cochlea.setTranslation("weird", "a"); // iAccA, the last slot: its foot force slot would be past the end
  char const* const cases[] = {
      "(HJ (n pm) (ax 5))",
      "(HJ (n GS) (ax 5) (rt 6))",
      "(HJ (n lf) (ax 5))",
      "(HJT (n now) (ax 9 9 9 9))",
      "(UJ (n rarm4) (ax1 1) (ax2 2))", // its second axis would be the gyroscope's slot
      "(UJ (n B) (ax1 1) (ax2 2))",
      "(UJ (n weird) (ax1 1) (ax2 2))",
      "(FRP (n pm) (c 1 2 3) (f 4 5 6))",
      "(FRP (n head1) (c 1 2 3) (f 4 5 6))",
      "(FRP (n rarm4) (c 1 2 3) (f 4 5 6))",
      "(FRP (n weird) (c 1 2 3) (f 4 5 6))",
      "(FRP (n n) (f 4 5 6))",
  };
  // Most of these names do lead to a slot, but to one of the wrong kind for the perceptor. A write
  // without a check on the kind would therefore show up as a filled slot that is not in the list.
  for (char const* c : cases) {
    decode(std::string("(time (now 1))(GS (pm PlayOn))") + c);
    expectOnly({Cochlea::iNow, Cochlea::iPlayMode}, c);
    // expectOnly accepts any value in iPlayMode, so the 6 of PlayOn is checked here: the case that
    // names pm as a joint would turn it into 5.
    EXPECT_EQ(6, cochlea.getInfo(Cochlea::iPlayMode)[0]) << c;
  }
  // None of the foot forces above touched the override: a zero force still reads as standing.
  decode("(time (now 2))(GS (pm PlayOn))(FRP (n lf) (f 0 0 0))");
  // Had a single force of 4 5 6 been accepted during PlayOn, the override would have ended and
  // this would be zero.
  EXPECT_EQ(Eigen::Vector4d(0, 0, 1, 0), cochlea.getInfo(Cochlea::iFootLeft2));
}

TEST_F(CochleaHostile, MalformedPerceptorsAreSkipped) {
  char const* const cases[] = {
      "(GS (t))",
      "(GS (pm))",
      "(GS pm PlayOn)",
      "(GS (unum (x)))",
      "(GS (team))",
      "(GS (t (1)))",
      "(time (now))",
      "(time now 3)",
      "(time (step))",
      // vision
      "(See (B))",
      "(See (B (pol 1 2)))",
      "(See (B 1 2 3))",
      "(See (F1L (pol)))",
      "(See B)",
      "(See (L (pol 1 2 3)))",
      "(See (L (pol 1 2 3) x))",
      "(See (L x (pol 1 2 3)))",
      "(See (mypos 1 2))",
      "(See (P))",
      "(See (P (team TeamA)))",
      "(See (P (team) (id 3) (head (pol 1 2 3))))",
      "(See (P (team TeamA) (id) (head (pol 1 2 3))))",
      "(See (P TeamA 3 (head (pol 1 2 3))))",
      "(See (P (team TeamA) (id 3) (head)))",
      "(See (P (team TeamA) (id 3) (head 1 2 3)))",
      "(See (P (team TeamA) (id 3) (head (pol 1 2))))",
      "(See (P (team (TeamA)) (id 3) (head (pol 1 2 3))))",
      // joints
      "(HJ (n) (ax 3))",
      "(HJ (n hj1) (ax))",
      "(HJ (n hj1) (ax (5)))",
      "(HJ n hj1)",
      "(HJ (n (hj1)) (ax 3))",
      "(UJ (n))",
      "(UJ (n hj1) (ax1))",
      "(HJT (n))",
      "(HJ)",
      "(UJ)",
      "(HJT)",
      // inertial sensors and feet
      "(GYR)",
      "(GYR (n torso))",
      "(GYR (n torso) 1 2 3)",
      "(ACC (n torso))",
      "(ACC n torso)",
      "(FRP)",
      "(FRP (f 1 2 3))",
      "(FRP (n) (f 1 2 3))",
      "(FRP (n (lf)) (f 1 2 3))",
      "(FRP (n lf) (n) (f 1 2 3))",
      // hearing
      "(hear)",
      "(hear 1 2)",
      "(hear TeamA 1 2 3 4)",
      "(hear (x) 2 3)",
      "(hear 1 (2) 3)",
      "(hear TeamA 1 2 (text))",
      "(hear TeamA (1) 2 text)",
      // unknown perceptors
      "(TCH (n x) (val 1))",
      "(torsogyro 1 2 3)",
      "(AgentState (temp 3))",
      "(iNone 1)",
      "(n hj1)",
  };
  for (char const* c : cases) {
    // A valid time comes first, so each message has something to decode and the broken part is the
    // only reason for a slot to stay empty.
    decode(std::string("(time (now 1))") + c);
    expectOnly({Cochlea::iNow}, c);
    EXPECT_TRUE(cochlea.getLines().empty()) << c;
    EXPECT_TRUE(cochlea.getSelfTransformGT().matrix().isZero(0)) << c;
    // Heard messages are kept from one update to the next, so -1 here means that neither this case
    // nor one before it was accepted.
    EXPECT_EQ(-1, cochlea.getHeardMessage().time) << c;
  }
}

TEST_F(CochleaHostile, NonFiniteAndHugeNumbersReadAsZero) {
  // Mixes numbers that are not finite as read with finite ones that overflow later: the ends of
  // the first line are 1e300 away in opposite directions, and squaring their distance of 2e300
  // exceeds the range of a double.
  decode("(time (now nan))(GS (t inf) (unum 1e999) (pm PlayOn))"
         "(See (B (pol 1e999 nan -inf)) (L (pol 1e300 0 0) (pol 1e300 180 0)) (L (pol nan 1 2) (pol 1 inf 3))"
         " (F1L (pol 1e308 1e308 -1e308)) (mypos nan inf 1 2 3 4 5 6 7 8 9 1e999) (ballpos nan 1e400))"
         "(HJ (n hj1) (ax 1e400) (rt -nan))(GYR (n torso) (rt nan inf -inf))"
         "(FRP (n lf) (c nan 0 0) (f infinity 0 0))(hear nan -inf text)");
  expectFinite("hostile numbers");
  EXPECT_EQ(0, cochlea.getInfo(Cochlea::iNow)[0]);
  EXPECT_EQ(0, cochlea.getInfo(Cochlea::iUnum)[0]);
  EXPECT_EQ(Eigen::Vector4d::Zero(), cochlea.getInfo(Cochlea::iVisionBall));
  EXPECT_EQ(Eigen::Vector4d::Zero(), cochlea.getInfo(Cochlea::iHeadJoint1));
  EXPECT_EQ(Eigen::Vector4d::Zero(), cochlea.getInfo(Cochlea::iTorsoGyro));
  // The line whose length overflows is dropped; the one with unreadable numbers keeps zeros.
  ASSERT_EQ(1u, cochlea.getLines().size());
  // Each unreadable number becomes 0 on its own and its neighbours survive: nan 1 2 gives 0 and
  // the radians of 1 and 2 degrees, and 1 inf 3 gives 1, 0 and pi/60.
  EXPECT_TRUE(Eigen::Vector3d(0, M_PI / 180, M_PI / 90).isApprox(cochlea.getLines()[0].polar1));
  EXPECT_TRUE(Eigen::Vector3d(1, 0, M_PI / 60).isApprox(cochlea.getLines()[0].polar2));
  // 0 and not -1: the message counts as heard, with its unreadable time replaced.
  EXPECT_EQ(0, cochlea.getHeardMessage().time);
  EXPECT_EQ("text", cochlea.getHeardMessage().message);
}

TEST_F(CochleaHostile, ReorderedMessageStampsWithItsOwnTime) {
  decode("(time (now 5))");
  // The time stands last, so it has to be found before the other perceptors are stamped; otherwise
  // they would get the 5 of the message before.
  decode("(GS (pm PlayOn))(See (B (pol 1 2 3)))(HJ (n hj1) (ax 4))(time (now 5.02))");
  for (auto id :
       {Cochlea::iPlayMode, Cochlea::iVision, Cochlea::iVisionBall, Cochlea::iHeadJoint1, Cochlea::iNow})
    EXPECT_EQ(5.02, cochlea.getTimestamp(id)) << Cochlea::nameOf(id);
  EXPECT_NEAR(0.02, cochlea.getDt(Cochlea::iNow), 1e-12);
}

TEST_F(CochleaHostile, TruncatedAndCorruptedRecordingsDecodeWhatIsLeft) {
  auto messages = testsupport::recordedPerceptions();
  ASSERT_FALSE(messages.empty());
  // One message with vision, players and lines, and one with heard messages.
  std::vector<std::string> chosen;
  // Picks at most two messages in one pass. While nothing is chosen the first condition applies,
  // and after that only the second, so the message with heard lines has to come later in the
  // recording than the one with players.
  for (auto const& m : messages)
    if ((chosen.empty() && m.find("(P ") != std::string::npos && m.find("(L ") != std::string::npos) ||
        (chosen.size() == 1 && m.find("(hear TeamB") != std::string::npos &&
         m.find("(See") != std::string::npos))
      chosen.push_back(m);
  ASSERT_EQ(2u, chosen.size());
  for (auto const& message : chosen)
    for (size_t cut = 0; cut <= message.size(); ++cut) {
      std::string context = "cut at " + std::to_string(cut);
      // The cut runs from 0 up to the full size, so the empty text and the whole message are both
      // decoded. All pieces go into the same Cochlea, so each one also meets whatever state the
      // last one left. Only finiteness is checked, since what remains readable differs with every
      // cut.
      cochlea.update(testsupport::parsePartial(message.substr(0, cut)));
      expectFinite(context);
      // A byte replaced by a parenthesis breaks the nesting somewhere else each time.
      if (cut < message.size()) {
        // Both parentheses are tried at each position, so an opening one can become a closing one
        // and the other way round. Where the byte already is that parenthesis, the message is
        // simply decoded unchanged.
        for (char c : {'(', ')'}) {
          std::string corrupted = message;
          corrupted[cut] = c;
          cochlea.update(testsupport::parsePartial(corrupted));
          expectFinite(context + " " + c);
        }
      }
    }
}

} // namespace
