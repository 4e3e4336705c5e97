// Every message recorded from the real server decodes, and the decoded values match the text.
#include "Cochlea/Cochlea.hh"
#include "support/Messages.hh"
#include "support/TestData.hh"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

using nalt::Cochlea;
using testsupport::rad;

namespace {

// The numbers written after the text key, or nothing when the key is not there.
std::vector<double> numbersAfter(std::string const& message, std::string const& key, size_t from = 0) {
  std::vector<double> numbers;
  // With no starting position given, the search covers the whole message, so the first occurrence
  // of the key counts.
  size_t at = message.find(key, from);
  if (at == std::string::npos)
    return numbers;
  // The pointer stays inside message, whose terminating zero stops strtod at the latest. Usually a
  // closing parenthesis does: after the key "(c ", the text "0.1 0.2 0.3)" gives three numbers.
  char const* p = message.c_str() + at + key.size();
  for (;;) {
    char* end;
    double value = std::strtod(p, &end);
    // strtod leaves end at p when it can convert nothing, which is the one way out of the loop.
    if (end == p)
      return numbers;
    numbers.push_back(value);
    p = end;
  }
}

// The word starting at index at, up to the next space or closing parenthesis. Without either,
// substr cuts the overlong count at the end of the message; an index past the end throws
// std::out_of_range.
std::string wordAfter(std::string const& message, size_t at) {
  return message.substr(at, message.find_first_of(") ", at) - at);
}

// Missing numbers stay zero, so an absent perceptor is expected to read as the zero vector.
// Numbers past the fourth are dropped.
Eigen::Vector4d vector4(std::vector<double> const& numbers) {
  Eigen::Vector4d v = Eigen::Vector4d::Zero();
  for (size_t i = 0; i < numbers.size() && i < 4; ++i)
    v[i] = numbers[i];
  return v;
}

// The distance is kept as it is and the two angles go from degrees to radians. Fewer than three
// numbers throw from at.
Eigen::Vector4d polar(std::vector<double> const& numbers) {
  return Eigen::Vector4d(numbers.at(0), rad(numbers.at(1)), rad(numbers.at(2)), 0);
}

// The server's joint perceptor names, registered as the body model does.
std::map<std::string, std::string> const jointAliases = {
    {"hj1", "head1"},  {"hj2", "head2"},  {"raj1", "rarm1"}, {"raj2", "rarm2"}, {"raj3", "rarm3"},
    {"raj4", "rarm4"}, {"laj1", "larm1"}, {"laj2", "larm2"}, {"laj3", "larm3"}, {"laj4", "larm4"},
    {"rlj1", "rleg1"}, {"rlj2", "rleg2"}, {"rlj3", "rleg3"}, {"rlj4", "rleg4"}, {"rlj5", "rleg5"},
    {"rlj6", "rleg6"}, {"llj1", "lleg1"}, {"llj2", "lleg2"}, {"llj3", "lleg3"}, {"llj4", "lleg4"},
    {"llj5", "lleg5"}, {"llj6", "lleg6"}};

// Held as doubles because getInfo answers with numbers of that type. A mode outside this table
// throws from at, so a recording with a further mode needs an entry here.
std::map<std::string, double> const playModes = {{"BeforeKickOff", 1},
                                                 {"KickOff_Left", 2},
                                                 {"KickOff_Right", 3},
                                                 {"PlayOn", 6},
                                                 {"Goal_Left", 11},
                                                 {"Goal_Right", 12},
                                                 {"GameOver", nalt::Types::GAME_OVER}};

class RecordedMessages : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordedMessages, DecodeAsTheTextSays) {
  std::string file = GetParam();
  std::string team = file.find("teamB") != std::string::npos ? "TeamB" : "TeamA";
  Cochlea cochlea;
  cochlea.setTeamName(team);
  for (auto const& alias : jointAliases)
    cochlea.setTranslation(alias.first, alias.second);

  auto messages = testsupport::readLines(testsupport::dataPath("samples/" + file));
  ASSERT_FALSE(messages.empty());
  std::string heard; // the last team-mate message so far
  for (size_t line = 0; line < messages.size(); ++line) {
    std::string const& m = messages[line];
    SCOPED_TRACE(file + ":" + std::to_string(line + 1));
    auto root = testsupport::parseMessage(m);
    ASSERT_TRUE(root);
    // One Cochlea reads the whole recording, so the checks below also see what earlier messages
    // left behind.
    cochlea.update(root);

    double now = numbersAfter(m, "(time (now ").at(0);
    EXPECT_EQ(now, cochlea.getInfo(Cochlea::iNow)[0]);
    EXPECT_EQ(now, cochlea.getTimestamp(Cochlea::iNow));
    EXPECT_EQ(vector4(numbersAfter(m, "(GYR (n torso) (rt ")), cochlea.getInfo(Cochlea::iTorsoGyro));
    EXPECT_EQ(vector4(numbersAfter(m, "(ACC (n torso) (a ")), cochlea.getInfo(Cochlea::iAcc));
    // The space in the key keeps "(time " and "(team " from matching.
    EXPECT_EQ(numbersAfter(m, "(t ").at(0), cochlea.getInfo(Cochlea::iGameTime)[0]);
    EXPECT_EQ(playModes.at(wordAfter(m, m.find("(pm ") + 4)), cochlea.getInfo(Cochlea::iPlayMode)[0]);
    EXPECT_EQ(std::stoi(wordAfter(m, m.find("(sl ") + 4)), cochlea.getScore().left);
    EXPECT_EQ(std::stoi(wordAfter(m, m.find("(sr ") + 4)), cochlea.getScore().right);

    size_t side = m.find("(team ", m.find("(GS"));
    // Seen players carry a team entry too, so this one counts only before the first ")(" after
    // "(GS". Entries inside the game state are parted by a space, top-level groups by nothing, so
    // that pair marks its end.
    bool sideGiven = side != std::string::npos && side < m.find(")(", m.find("(GS"));
    EXPECT_EQ(sideGiven ? (wordAfter(m, side + 6) == "left" ? 0 : 1) : 2, cochlea.getInfo(Cochlea::iTeam)[0]);

    int joints = 0;
    for (size_t at = m.find("(HJ (n "); at != std::string::npos; at = m.find("(HJ (n ", at + 1), ++joints) {
      auto id = cochlea.translateInfo(jointAliases.at(wordAfter(m, at + 7)));
      EXPECT_EQ(numbersAfter(m, "(ax ", at).at(0), cochlea.getInfo(id)[0]) << wordAfter(m, at + 7);
      EXPECT_EQ(now, cochlea.getTimestamp(id));
    }
    EXPECT_EQ(22, joints);

    for (size_t at = m.find("(FRP (n "); at != std::string::npos; at = m.find("(FRP (n ", at + 1)) {
      auto foot = wordAfter(m, at + 8) == "lf" ? Cochlea::iFootLeft : Cochlea::iFootRight;
      EXPECT_EQ(vector4(numbersAfter(m, "(c ", at)), cochlea.getInfo(foot));
      // The force sits under the identifier right after the foot's own, hence foot + 1 below; 6 is
      // PlayOn.
      Eigen::Vector4d force = vector4(numbersAfter(m, "(f ", at));
      // In play a real force is stored as it is (before kick-off every foot reads standing).
      if (cochlea.getInfo(Cochlea::iPlayMode)[0] == 6 && force.norm() > 0) {
        EXPECT_EQ(force, cochlea.getInfo(static_cast<Cochlea::InfoID>(foot + 1)));
      }
    }

    bool vision = m.find("(See ") != std::string::npos;
    // Comparing two truths checks both directions: a message with vision stamps iVision with the
    // current time, and one without leaves an older stamp.
    EXPECT_EQ(vision, now == cochlea.getTimestamp(Cochlea::iVision));
    auto ball = numbersAfter(m, "(B (pol ");
    if (ball.empty()) {
      // A ball seen earlier is not kept: without a ball in this message the entry is exactly zero.
      EXPECT_TRUE(cochlea.getInfo(Cochlea::iVisionBall).isZero(0));
    } else {
      EXPECT_TRUE(polar(ball).isApprox(cochlea.getInfo(Cochlea::iVisionBall)));
      EXPECT_EQ(now, cochlea.getTimestamp(Cochlea::iVisionBall));
    }
    for (char const* flag : {"F1L", "F2L", "F1R", "F2R", "G1L", "G2L", "G1R", "G2R"}) {
      auto seen = numbersAfter(m, std::string("(") + flag + " (pol ");
      if (!seen.empty()) {
        EXPECT_TRUE(polar(seen).isApprox(cochlea.getInfo(cochlea.translateInfo(flag)))) << flag;
      }
    }
    size_t lines = 0;
    for (size_t at = m.find("(L (pol "); at != std::string::npos; at = m.find("(L (pol ", at + 1))
      ++lines;
    EXPECT_EQ(lines, cochlea.getLines().size());
    EXPECT_EQ(2 * lines, cochlea.getLinePoints().size());

    for (size_t at = m.find("(P (team "); at != std::string::npos; at = m.find("(P (team ", at + 1)) {
      std::string seenTeam = wordAfter(m, at + 9);
      size_t id = m.find("(id ", at);
      int unum = std::atoi(m.c_str() + id + 4);
      size_t afterId = m.find(')', id) + 1;
      // Only a player whose head directly follows the id is checked; the literal is the twelve
      // characters compared.
      if (m.compare(afterId, 12, " (head (pol ") != 0)
        continue;
      // Slots run by shirt number from 1: with iVisionTeamMate1 at 19, team-mate 3 is 19 + 3 - 1 =
      // 21.
      auto slot = static_cast<Cochlea::InfoID>(
          (seenTeam == team ? Cochlea::iVisionTeamMate1 : Cochlea::iVisionOpponent1) + unum - 1);
      EXPECT_TRUE(polar(numbersAfter(m, "(pol ", afterId)).isApprox(cochlea.getInfo(slot)))
          << seenTeam << unum;
      EXPECT_EQ(now, cochlea.getTimestamp(slot));
    }

    bool mateSpoke = false;
    for (size_t at = m.find("(hear " + team + " "); at != std::string::npos;
         at = m.find("(hear " + team + " ", at + 1)) {
      // In "(hear TeamA 6.14 60.02 HelloFromMate2)" time is at + 7 + 5, the index of 6.14, and
      // direction that of 60.02. The listener's own words have "self" in place of the direction
      // and are skipped.
      size_t time = at + 7 + team.size();
      size_t direction = m.find(' ', time) + 1;
      if (wordAfter(m, direction) == "self")
        continue;
      mateSpoke = true;
      heard = wordAfter(m, m.find(' ', direction) + 1);
      EXPECT_DOUBLE_EQ(rad(std::strtod(m.c_str() + direction, nullptr)), cochlea.getHeardMessage().direction);
      EXPECT_EQ(std::strtod(m.c_str() + time, nullptr), cochlea.getHeardMessage().time);
    }
    // heard outlives the line, so a message without team-mate speech must leave the last one in
    // place, while the iHear stamp moves only when a mate speaks.
    EXPECT_EQ(heard, cochlea.getHeardMessage().message);
    EXPECT_EQ(mateSpoke, now == cochlea.getTimestamp(Cochlea::iHear));

    for (int i = 0; i < Cochlea::iInfoID; ++i)
      ASSERT_TRUE(cochlea.getInfo(static_cast<Cochlea::InfoID>(i)).allFinite());
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, RecordedMessages,
                         ::testing::ValuesIn(testsupport::recordedPerceptionFiles()), [](auto const& info) {
                           // GoogleTest takes only letters, digits and underscores here, so the
                           // four-character ending is cut and other characters become underscores.
                           // The names must stay distinct after that.
                           std::string name = info.param.substr(0, info.param.size() - 4);
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });

TEST(RecordedHearing, OpponentsDoNotReplaceTheTeamMatesMessage) {
  auto messages =
      testsupport::readLines(testsupport::dataPath("samples/d-hear-listener-teamA-unum1-playon.txt"));
  Cochlea cochlea;
  // The name decides whose messages count as a team-mate's, so it is set before the updates.
  cochlea.setTeamName("TeamA");
  // Line 8 holds a team-mate's and then an opponent's message of the same cycle.
  for (size_t line = 0; line < 8; ++line)
    cochlea.update(testsupport::parseMessage(messages[line]));
  EXPECT_EQ("HelloFromMate2", cochlea.getHeardMessage().message);
  EXPECT_EQ("TeamA", cochlea.getHeardMessage().team);
  EXPECT_EQ(6.14, cochlea.getHeardMessage().time);
  EXPECT_DOUBLE_EQ(rad(60.02), cochlea.getHeardMessage().direction);
}

} // namespace
