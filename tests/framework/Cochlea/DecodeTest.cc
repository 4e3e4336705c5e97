/*
 * Feeds perceptor texts to a Cochlea and checks the slots, timestamps, lines, heard message and
 * ground truth that come out. Fixture tests go through decode(), which parses a text and hands it
 * to update(), and then read the results through the getters. Successive messages in a test share
 * one Cochlea: slot values are emptied by the next message, while stamps, the heard message and
 * the end of the foot force override carry over, so the order of the decode() calls matters. The
 * last test needs no Cochlea object and checks the static number readers, partly against the C
 * library.
 */
#include "Cochlea/Cochlea.hh"
#include "Math/Math.hh"
#include "support/Messages.hh"

#include <clocale>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <locale.h>
#include <random>

using nalt::Cochlea;
using testsupport::parseMessage;
using testsupport::rad;

namespace {

class CochleaDecode : public ::testing::Test {
protected:
  // The name has to be known before a message is decoded: it decides whether a seen player lands
  // in a team-mate or an opponent slot, and whether a labelled heard message is kept.
  CochleaDecode() { cochlea.setTeamName("TeamA"); }

  void decode(std::string const& text) { cochlea.update(parseMessage(text)); }

  // A slot is four numbers wide. A perceptor that tells fewer leaves the rest at 0, hence the zero
  // padding in the expected vectors.
  Eigen::Vector4d info(Cochlea::InfoID id) const { return cochlea.getInfo(id); }

  Cochlea cochlea;
};

// isApprox scales its tolerance by the norms of the vectors, so against a zero vector it accepts
// nothing but zero. The absolute check on the difference covers that case: 1e-13 against 0 still
// passes. A failure is reported at this place and not at the caller's, so both vectors are printed
// to tell the calls apart.
void expectVector(Eigen::Vector4d const& expected, Eigen::Vector4d const& actual) {
  EXPECT_TRUE(expected.isApprox(actual, 1e-12) || (expected - actual).norm() < 1e-12)
      << "expected " << expected.transpose() << "\n  actual " << actual.transpose();
}

TEST_F(CochleaDecode, GameStateAndTime) {
  decode("(time (now 12.3))(GS (t 0.00) (pm BeforeKickOff))");
  expectVector({12.3, 0, 0, 0}, info(Cochlea::iNow));
  expectVector({0, 0, 0, 0}, info(Cochlea::iGameTime));
  // Play modes are stored as numbers: BeforeKickOff reads as 1 and PlayOn, further down, as 6.
  expectVector({1, 0, 0, 0}, info(Cochlea::iPlayMode));
  // No team field: the side stays undecided.
  expectVector({2, 0, 0, 0}, info(Cochlea::iTeam));
  // Fields carry the message's time, not their own value: the game time is 0 here, yet it is
  // stamped 12.3.
  for (auto id : {Cochlea::iNow, Cochlea::iGameTime, Cochlea::iPlayMode})
    EXPECT_EQ(12.3, cochlea.getTimestamp(id)) << Cochlea::nameOf(id);
  EXPECT_EQ(0, cochlea.getTimestamp(Cochlea::iUnum));
  // The perceptor itself is not stamped, only its fields.
  EXPECT_EQ(0, cochlea.getTimestamp(Cochlea::iTime));

  decode("(time (now 12.32) (step 0.02))(GS (unum 7) (team right) (t 1.5) (pm PlayOn))");
  expectVector({7, 0, 0, 0}, info(Cochlea::iUnum));
  expectVector({1, 0, 0, 0}, info(Cochlea::iTeam));
  expectVector({1.5, 0, 0, 0}, info(Cochlea::iGameTime));
  expectVector({6, 0, 0, 0}, info(Cochlea::iPlayMode));
  expectVector({0.02, 0, 0, 0}, info(Cochlea::iStep));
  // The play mode was last stamped at 12.3, so its step is 12.32 - 12.3 = 0.02. The uniform number
  // had no stamp before this message and counts from 0, which gives the whole 12.32.
  EXPECT_NEAR(0.02, cochlea.getDt(Cochlea::iPlayMode), 1e-12);
  EXPECT_NEAR(12.32, cochlea.getDt(Cochlea::iUnum), 1e-12);
}

TEST_F(CochleaDecode, Score) {
  decode("(time (now 1))(GS (sl 2) (sr 13) (t 1.5) (pm PlayOn))");
  EXPECT_EQ(2, cochlea.getScore().left);
  EXPECT_EQ(13, cochlea.getScore().right);
  // Only bare whole numbers are scores; each message tells its own.
  struct Case {
    char const* fields;
    int left;
    int right;
  } const cases[] = {{"(sl 1)", 1, -1},
                     {"(sr 0)", -1, 0},
                     {"", -1, -1},
                     {"(sl -1) (sr 1.5)", -1, -1},
                     {"(sl x) (sr)", -1, -1},
                     {"(sl 99999) (sr (3))", -1, -1},
                     {"(sl 0 1) (sr 7)", 0, 7}};
  // An expected -1 means that the message told no usable score for that side. The first case runs
  // after a score of 2 to 13, so its -1 on the right also shows that the old 13 is not kept. In
  // the last case the surplus second value of sl is ignored and the first one, 0, counts.
  for (auto const& c : cases) {
    decode(std::string("(time (now 2))(GS ") + c.fields + " (t 2))");
    EXPECT_EQ(c.left, cochlea.getScore().left) << c.fields;
    EXPECT_EQ(c.right, cochlea.getScore().right) << c.fields;
  }
}

TEST_F(CochleaDecode, TeamSide) {
  struct Case {
    char const* word;
    double side;
  } const cases[] = {{"left", 0}, {"right", 1}, {"Left", 1}, {"middle", 1}};
  // The side is 0 for the exact word left, and the other words tried here read as 1, the
  // capitalised Left included. The value 2 is what remains when there is no team field.
  for (auto const& c : cases) {
    decode(std::string("(time (now 1))(GS (team ") + c.word + "))");
    EXPECT_EQ(c.side, info(Cochlea::iTeam)[0]) << c.word;
  }
}

TEST_F(CochleaDecode, EveryMessageStartsFromEmptySlots) {
  // Fills a game state slot, a vision slot, the gyroscope slot and both line lists, so that the
  // next message, which tells nothing but the time, can show each of them emptied.
  decode("(time (now 1))(GS (unum 3) (pm PlayOn))(See (B (pol 2 0 0)) (L (pol 1 0 0) (pol 1 1 0)))"
         "(GYR (n torso) (rt 1 2 3))");
  decode("(time (now 1.02))");
  expectVector({0, 0, 0, 0}, info(Cochlea::iUnum));
  expectVector({0, 0, 0, 0}, info(Cochlea::iPlayMode));
  expectVector({0, 0, 0, 0}, info(Cochlea::iVisionBall));
  expectVector({0, 0, 0, 0}, info(Cochlea::iTorsoGyro));
  EXPECT_TRUE(cochlea.getLines().empty());
  EXPECT_TRUE(cochlea.getLinePoints().empty());
  // Stamps stay.
  EXPECT_EQ(1, cochlea.getTimestamp(Cochlea::iVisionBall));

  // An empty reference (no message) changes nothing.
  cochlea.update(nalt::rf<nalt::Predicate>());
  // Still 1.02: an empty reference must return before the slots are cleared, or this would read 0.
  expectVector({1.02, 0, 0, 0}, info(Cochlea::iNow));
}

TEST_F(CochleaDecode, VisionInRadians) {
  // The first number of a pol is a distance and stays as it is; the two angles go from degrees to
  // radians, so 2 90 -45 becomes 2, pi/2, -pi/4. The child xyz has no slot and must not disturb
  // the others.
  decode("(time (now 5))(See (B (pol 2 90 -45)) (G1R (pol 10 -30 2)) (F2L (pol 20 60 -1)) (xyz 1))");
  expectVector({2, M_PI / 2, -M_PI / 4, 0}, info(Cochlea::iVisionBall));
  expectVector({10, rad(-30), rad(2), 0}, info(Cochlea::iVisionGoal1R));
  expectVector({20, rad(60), rad(-1), 0}, info(Cochlea::iVisionFlag2L));
  for (auto id : {Cochlea::iVision, Cochlea::iVisionBall, Cochlea::iVisionGoal1R, Cochlea::iNone})
    EXPECT_EQ(5, cochlea.getTimestamp(id)) << Cochlea::nameOf(id);
  EXPECT_EQ(0, cochlea.getTimestamp(Cochlea::iVisionGoal2R));
}

TEST_F(CochleaDecode, Lines) {
  decode("(time (now 5))(See (L (pol 1 0 0) (pol 1 90 0)) (L (pol 3 10 -20) (pol 4 -10 -20)))");
  ASSERT_EQ(2u, cochlea.getLines().size());
  auto const& line = cochlea.getLines()[0];
  EXPECT_TRUE(line.polar1.isApprox(Eigen::Vector3d(1, 0, 0)));
  EXPECT_TRUE(line.polar2.isApprox(Eigen::Vector3d(1, M_PI / 2, 0)));
  EXPECT_TRUE(line.cartesian1.isApprox(nalt::Math::polarToCartesian(line.polar1)));
  EXPECT_TRUE(line.cartesian2.isApprox(nalt::Math::polarToCartesian(line.polar2)));
  // The end points lie at distance 1 from the camera and 90 degrees apart, so the line is sqrt(1 +
  // 1) long.
  EXPECT_NEAR(std::sqrt(2.0), line.length, 1e-12);
  auto const& points = cochlea.getLinePoints();
  ASSERT_EQ(4u, points.size());
  // The point list holds both ends of each line in turn: line k gives points 2k and 2k + 1, so the
  // far end of the second line is points[3].
  EXPECT_EQ(line.polar1, points[0]);
  EXPECT_EQ(line.polar2, points[1]);
  EXPECT_EQ(cochlea.getLines()[1].polar2, points[3]);
  // Lines go into their lists, so the slot keeps its zeros and only its stamp tells that a line
  // was seen.
  expectVector({0, 0, 0, 0}, info(Cochlea::iVisionLine));
  EXPECT_EQ(5, cochlea.getTimestamp(Cochlea::iVisionLine));
}

TEST_F(CochleaDecode, SeenPlayers) {
  decode("(time (now 5))(See (P (team TeamA) (id 3) (head (pol 5 10 0)) (rfoot (pol 5 11 -5))))");
  // The head fills the player's vision slot, while feet and lower arms have slots of their own,
  // all picked by team and number.
  expectVector({5, rad(10), 0, 0}, info(Cochlea::iVisionTeamMate3));
  expectVector({5, rad(11), rad(-5), 0}, info(Cochlea::iRFootTeamMate3));
  EXPECT_EQ(5, cochlea.getTimestamp(Cochlea::iVisionTeamMate3));
  expectVector({0, 0, 0, 0}, info(Cochlea::iVisionOpponent3));

  // A team name other than the one set makes the player an opponent. Number 11 is the highest one
  // allowed, so this also covers the end of the range.
  decode("(time (now 6))(See (P (team TeamB) (id 11) (head (pol 5 10 0)) (llowerarm (pol 1 2 3))"
         " (rlowerarm (pol 4 5 6)) (lfoot (pol 7 8 9))))");
  expectVector({5, rad(10), 0, 0}, info(Cochlea::iVisionOpponent11));
  expectVector({1, rad(2), rad(3), 0}, info(Cochlea::iLLowerArmOpponent11));
  expectVector({4, rad(5), rad(6), 0}, info(Cochlea::iRLowerArmOpponent11));
  expectVector({7, rad(8), rad(9), 0}, info(Cochlea::iLFootOpponent11));
  expectVector({0, 0, 0, 0}, info(Cochlea::iVisionTeamMate3));

  // Numbers outside 1..11 are nobody.
  for (char const* number : {"12", "0", "-1", "x"}) {
    decode(std::string("(time (now 7))(See (P (team TeamA) (id ") + number + ") (head (pol 5 10 0))))");
    // Relies on the player ids between these two being consecutive. Checking the whole block
    // matters because a number used as an offset without a range check would land in a
    // neighbouring player's slot.
    for (int i = Cochlea::iVisionTeamMate1; i <= Cochlea::iVisionOpponentNone; ++i)
      EXPECT_TRUE(info(static_cast<Cochlea::InfoID>(i)).isZero(0)) << number << " " << i;
  }
}

TEST_F(CochleaDecode, JointsThroughAliases) {
  cochlea.setTranslation("hj1", "head1");
  cochlea.setTranslation("raj1", "rarm1");
  cochlea.setTranslation("lj1", "lleg1");
  // The name is translated first: hj1 becomes head1, which leads to iHeadJoint1. Unlike the vision
  // angles, the axis stays in degrees, so -30.5 is stored as told. The second joint has no slot
  // and must leave the first one alone.
  decode("(time (now 1))(HJ (n hj1) (ax -30.5) (rt 2) (tq 3))(HJ (n unknown) (ax 4))");
  expectVector({-30.5, 2, 3, 0}, info(Cochlea::iHeadJoint1));
  EXPECT_EQ(1, cochlea.getTimestamp(Cochlea::iHeadJoint1));

  // One name serves both axes: lj1 leads to iLLegJoint1, and the second axis goes into the
  // following slot. This first message is there to stamp both, so that the next one has a step to
  // measure.
  decode("(time (now 1.5))(UJ (n lj1) (ax1 10) (ax2 20) (rate1 1) (rate2 2))");
  decode("(time (now 2))(UJ (n lj1) (ax1 10) (ax2 20))(HJT (n raj1) (ax 1 2 3 4 5))");
  expectVector({10, 0, 0, 0}, info(Cochlea::iLLegJoint1));
  expectVector({20, 0, 0, 0}, info(Cochlea::iLLegJoint2));
  // 1.5, 2 and 0.5 are exact in binary, so no tolerance is needed.
  EXPECT_EQ(0.5, cochlea.getDt(Cochlea::iLLegJoint1));
  EXPECT_EQ(0.5, cochlea.getDt(Cochlea::iLLegJoint2));
  // The torque joint keeps up to four values and is not stamped.
  expectVector({1, 2, 3, 4}, info(Cochlea::iRArmJoint1));
  EXPECT_EQ(0, cochlea.getTimestamp(Cochlea::iRArmJoint1));
}

TEST_F(CochleaDecode, InertialSensors) {
  // Both perceptors carry the name torso, and the kind of perceptor tells them apart: the rates go
  // to iTorsoGyro, with iGyro left empty, and the acceleration goes to iAcc.
  decode("(time (now 3))(GYR (n torso) (rt 112.14 31.24 -7.87))(ACC (n torso) (a 0.00 0.00 9.81))");
  expectVector({112.14, 31.24, -7.87, 0}, info(Cochlea::iTorsoGyro));
  expectVector({0, 0, 0, 0}, info(Cochlea::iGyro));
  expectVector({0, 0, 9.81, 0}, info(Cochlea::iAcc));
  EXPECT_EQ(3, cochlea.getTimestamp(Cochlea::iTorsoGyro));
  EXPECT_EQ(3, cochlea.getTimestamp(Cochlea::iAcc));
}

TEST_F(CochleaDecode, FootForceOverride) {
  // No force reads as standing until the first real force arrives.
  decode("(time (now 1))(GS (pm PlayOn))(FRP (n lf) (c 0 0 0) (f 0 0 0))");
  // A foot takes two slots: iFootLeft holds the point told by c and iFootLeft2 the force told by
  // f. Only the first is stamped, so the age of a force has to be read from iFootLeft.
  expectVector({0, 0, 1, 0}, info(Cochlea::iFootLeft2));
  EXPECT_EQ(1, cochlea.getTimestamp(Cochlea::iFootLeft));
  EXPECT_EQ(0, cochlea.getTimestamp(Cochlea::iFootLeft2));

  // Before kick-off every force reads as standing.
  decode("(time (now 2))(GS (pm BeforeKickOff))(FRP (n rf) (c 0.01 0.02 -0.02) (f 0 0 25))");
  expectVector({0, 0, 1, 0}, info(Cochlea::iFootRight2));
  // The override replaces the force alone; the contact point comes through as told.
  expectVector({0.01, 0.02, -0.02, 0}, info(Cochlea::iFootRight));

  // The first real force in play ends the override for good.
  decode("(time (now 3))(GS (pm PlayOn))(FRP (n rf) (c 0.01 0.02 -0.02) (f 0 0 25))");
  expectVector({0, 0, 25, 0}, info(Cochlea::iFootRight2));
  // The zero force that read as 1 in the first message now reads as 0, even before kick-off: the
  // end of the override is remembered across messages.
  decode("(time (now 4))(GS (pm BeforeKickOff))(FRP (n lf) (c 0 0 0) (f 0 0 0))(FRP (n rf) (f 1 2 3))");
  expectVector({0, 0, 0, 0}, info(Cochlea::iFootLeft2));
  expectVector({1, 2, 3, 0}, info(Cochlea::iFootRight2));
  EXPECT_EQ(4, cochlea.getTimestamp(Cochlea::iForce));
}

TEST_F(CochleaDecode, PlayModeSetAfterTheFootForceDoesNotCount) {
  // Perceptors are decoded in the order of the text. When the force is read here the play mode
  // slot is still empty, so 25 passes as a real force.
  decode("(time (now 1))(FRP (n rf) (f 0 0 25))(GS (pm BeforeKickOff))");
  expectVector({0, 0, 25, 0}, info(Cochlea::iFootRight2));
}

TEST_F(CochleaDecode, HeardMessages) {
  struct Case {
    char const* hear;
    bool replaces;
  } const cases[] = {
      {"(hear 12.3 -90 hello)", true},
      {"(hear TeamA 12.3 -90 hello)", true},
      {"(hear 12.3 self hello)", false},
      {"(hear TeamA 12.3 self hello)", false},
      // An opponent speaking must not replace what a team-mate said.
      {"(hear TeamB 12.3 -90 hello)", false},
      {"(hear teama 12.3 -90 hello)", false},
  };
  double now = 1;
  for (auto const& c : cases) {
    now += 0.02;
    // A heard message outlives update(), so with a shared Cochlea the text accepted in an earlier
    // case would still be there in the cases that expect none.
    Cochlea fresh;
    fresh.setTeamName("TeamA");
    fresh.update(parseMessage("(time (now " + std::to_string(now) + "))" + c.hear));
    auto const& heard = fresh.getHeardMessage();
    if (c.replaces) {
      EXPECT_EQ(12.3, heard.time) << c.hear;
      EXPECT_DOUBLE_EQ(-M_PI / 2, heard.direction) << c.hear;
      EXPECT_EQ("hello", heard.message) << c.hear;
      // std::to_string rounds to six decimals, so the stamp is compared with the time as decoded
      // and not with the variable now.
      EXPECT_EQ(fresh.getInfo(Cochlea::iNow)[0], fresh.getTimestamp(Cochlea::iHear)) << c.hear;
    } else {
      // A time of -1 and an empty text are the state before anything was heard.
      EXPECT_EQ(-1, heard.time) << c.hear;
      EXPECT_EQ("", heard.message) << c.hear;
      EXPECT_EQ(0, fresh.getTimestamp(Cochlea::iHear)) << c.hear;
    }
    EXPECT_TRUE(fresh.getInfo(Cochlea::iHear).isZero(0));
  }
}

TEST_F(CochleaDecode, HeardMessageKeepsTheSpeakersTeam) {
  // The server's order: own line, team-mate, opponent.
  decode("(time (now 1))(hear TeamA 6.16 self mine)(hear TeamA 6.16 60 mate)(hear TeamB 6.16 1 theirs)");
  // The kept line stands in the middle, so neither taking the first nor taking the last one would
  // pass.
  EXPECT_EQ("mate", cochlea.getHeardMessage().message);
  EXPECT_EQ("TeamA", cochlea.getHeardMessage().team);
  decode("(time (now 1.02))(hear 6.18 30 unlabelled)");
  EXPECT_EQ("unlabelled", cochlea.getHeardMessage().message);
  EXPECT_EQ("", cochlea.getHeardMessage().team);
  // Kept until the next one.
  decode("(time (now 1.04))(hear TeamB 6.2 1 theirs)");
  EXPECT_EQ("unlabelled", cochlea.getHeardMessage().message);
  EXPECT_EQ(1.02, cochlea.getTimestamp(Cochlea::iHear));
}

TEST_F(CochleaDecode, GroundTruth) {
  decode("(time (now 1))(See (mypos 1 2 3) (ballpos 1 2))");
  Eigen::Matrix4d expected = Eigen::Matrix4d::Zero();
  // With three numbers only the position is known: the rotation block stays zero and the corner is
  // 1, so this matrix must not be used as a full pose.
  expected.col(3) << 1, 2, 3, 1;
  EXPECT_EQ(expected, cochlea.getSelfTransformGT().matrix());
  expectVector({1, 2, 0, 0}, info(Cochlea::iVisionBallGT));

  decode("(time (now 2))(See (mypos 1 2 3 1000 0 0 0 1000 0 0 0 2000))");
  // The nine numbers after the position are thousandths, so 1000 becomes 1 and 2000 becomes 2. The
  // columns also change places: the entry of the first triple ends up in the third column, that of
  // the second in the first and that of the third in the second. The odd 2 makes the last move
  // visible and shows that nothing is normalised.
  expected << 0, 0, 1, 1, /**/ 1, 0, 0, 2, /**/ 0, 2, 0, 3, /**/ 0, 0, 0, 1;
  EXPECT_TRUE(expected.isApprox(cochlea.getSelfTransformGT().matrix()));

  decode("(time (now 3))");
  EXPECT_TRUE(cochlea.getSelfTransformGT().matrix().isZero(0));
}

TEST(CochleaNumbers, ReadLikeTheCLocaleAndOnlyFinite) {
  struct Case {
    char const* text;
    double value;
  } const cases[] = {
      {"1.5", 1.5},
      {"-0.00", 0},
      {"1,5", 1},
      {"abc", 0},
      {"12abc", 12},
      {"nan", 0},
      {"-nan", 0},
      {"inf", 0},
      {"-inf", 0},
      {"infinity", 0},
      {"1e999", 0},
      {"-1e999", 0},
      {"1e-5", 1e-5},
      {"2.5e3", 2500},
      // Written otherwise than the server writes numbers.
      {"+1.5", 1.5},
      {"0x10", 16},
      {".5", 0.5},
      {"5.", 5},
      {"1e", 1},
      {"-12.34e-2", -0.1234},
      {"1e-400", 0},
      {"4.9e-324", 4.9e-324},
      {"0.1", 0.1},
      {"-.5", -0.5},
      {".", 0},
      {"-", 0},
      {"1.2.3", 1.2},
      {"--1", 0},
      {"999999999999999.9", 999999999999999.9},
      {"0.000000000000001", 1e-15},
      {"0.0000000000000001", 1e-16},
      {"9007199254740993", 9007199254740992},
  };
  for (auto const& c : cases) {
    auto leaf = parseMessage(std::string("(v ") + c.text + ")")->getChildPredicate(0);
    // Reading stops at the first character that no longer fits, so 12abc gives 12 and 1e gives 1.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; the tie goes to the even
    // neighbour, 2^53.
    EXPECT_EQ(c.value, Cochlea::parseScalar(leaf)[0]) << c.text;
  }
  // Decimals as the server writes them, of every length, read bit for bit as the C library does.
  std::mt19937_64 random(7);
  // The reference must not depend on the locale of the process, where a decimal comma would make
  // strtod stop at the point; strtod_l takes the C locale explicitly.
  locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
  ASSERT_TRUE(cLocale);
  // The generator has a fixed seed, so each run tries the same texts. With 3 digits, point 0 gives
  // a form like .427, point 1 gives 4.27, and point 3 is never reached by the inner loop and
  // leaves the whole number 427. Up to 18 digits are more than a double holds, so rounding is
  // tested too.
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    int digits = 1 + static_cast<int>(random() % 18);
    int point = static_cast<int>(random() % (digits + 1));
    for (int d = 0; d < digits; ++d)
      text += (d == point ? "." : "") + std::to_string(random() % 10);
    auto leaf = parseMessage("(v " + text + ")")->getChildPredicate(0);
    double read = Cochlea::parseScalar(leaf)[0];
    double expected = strtod_l(text.c_str(), nullptr, cLocale);
    // Comparing the bytes also tells -0 from 0, which == would not.
    EXPECT_EQ(0, std::memcmp(&expected, &read, sizeof read)) << text;
  }
  freelocale(cLocale);
  EXPECT_EQ(Eigen::Vector4d(1, 2, 0, 0),
            Cochlea::parseVect(parseMessage("(ballpos 1 2)")->getChildPredicate(0)));
  // At most four values are kept, so the 5 is dropped; the shorter vector above is filled up with
  // zeros.
  EXPECT_EQ(Eigen::Vector4d(1, 2, 3, 4),
            Cochlea::parseVect(parseMessage("(v 1 2 3 4 5)")->getChildPredicate(0)));
  // Only the second and third numbers are angles; a fourth one passes unconverted.
  auto polar = Cochlea::parsePolar(parseMessage("(pol 2 180 -90 7)")->getChildPredicate(0));
  EXPECT_TRUE(polar.isApprox(Eigen::Vector4d(2, M_PI, -M_PI / 2, 7)));
}

} // namespace
