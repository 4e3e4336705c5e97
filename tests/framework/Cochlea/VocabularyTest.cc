/*
 * Pins down the fixed names and numbers of Cochlea without feeding it a message. Texts go in
 * through translateInfo and translatePlayMode, identifiers come back out as names through nameOf,
 * and setTranslation changes the lookup of one object. The tests build their own Cochlea, so an
 * alias set in one does not reach another. The numeric values are part of what is checked, so a
 * new identifier in the middle of the enumeration breaks the tables here.
 */
#include "Cochlea/Cochlea.hh"

#include <gtest/gtest.h>

using nalt::Cochlea;
using nalt::Types;

namespace {

// The match respects case, and an unknown or empty name gives iNone. The server's "hj1" is unknown
// too until setTranslation registers it.
TEST(CochleaVocabulary, TranslatesServerNamesExactly) {
  Cochlea cochlea;
  struct Case {
    char const* name;
    int id;
  } const cases[] = {
      {"GS", Cochlea::iGameState},
      {"gs", Cochlea::iNone},
      {"", Cochlea::iNone},
      {"rf", Cochlea::iFootRight},
      {"lf", Cochlea::iFootLeft},
      {"GYR", Cochlea::iGyro},
      {"ACC", Cochlea::iAcc},
      {"a", Cochlea::iAccA},
      {"head1", Cochlea::iHeadJoint1},
      {"rarm4", 79},
      {"lfoot", Cochlea::iBodyLFoot},
      {"hj1", Cochlea::iNone},
  };
  for (auto const& c : cases)
    EXPECT_EQ(c.id, cochlea.translateInfo(c.name)) << c.name;
  // Looking up never adds a name.
  EXPECT_EQ(Cochlea::iNone, cochlea.translateInfo("hj1"));
}

// The target is looked up when the alias is set, and the alias then holds that identifier itself.
TEST(CochleaVocabulary, AliasesTakeTheTargetsIdentifier) {
  Cochlea cochlea;
  cochlea.setTranslation("hj1", "head1");
  EXPECT_EQ(Cochlea::iHeadJoint1, cochlea.translateInfo("hj1"));

  // An alias of an unknown name is iNone, and the unknown name stays iNone.
  cochlea.setTranslation("x", "nothing");
  EXPECT_EQ(Cochlea::iNone, cochlea.translateInfo("x"));
  EXPECT_EQ(Cochlea::iNone, cochlea.translateInfo("nothing"));

  // An existing entry is overwritten, even one of the constructor's.
  cochlea.setTranslation("hj1", "rarm1");
  EXPECT_EQ(Cochlea::iRArmJoint1, cochlea.translateInfo("hj1"));
  cochlea.setTranslation("B", "nothing");
  EXPECT_EQ(Cochlea::iNone, cochlea.translateInfo("B"));
}

TEST(CochleaVocabulary, NamesFollowTheValueOrder) {
  struct Case {
    int id;
    char const* name;
  } const cases[] = {
      {0, "iNone"},
      {9, "iVision"},
      {17, "iVisionGoal2R"},
      {18, "???"},
      {19, "iVisionTeamMate1"},
      {29, "iVisionTeamMate11"},
      {30, "iVisionPlayerNone"},
      {41, "iVisionOpponent11"},
      {43, "iVisionBall"},
      {58, "iHeadJoint1"},
      {79, "iRArmJoint4"},
      {81, "iTorsoGyro"},
      {86, "iFootRight2"},
      {99, "iRLowerArmTeamMate1"},
      {120, "iLLowerArmTeamMate11"},
      {143, "iRLowerArmOpponent1"},
      {186, "iLFootOpponent11"},
      {188, "iAccA"},
      {189, "iInfoID"},
      {190, "???"},
      {-1, "???"},
  };
  for (auto const& c : cases)
    EXPECT_EQ(c.name, Cochlea::nameOf(static_cast<Cochlea::InfoID>(c.id))) << c.id;
}

// Both spellings, "PlayOn" and "corner_kick_left", are accepted, but case counts: "playon" is an
// unknown mode.
TEST(CochleaVocabulary, PlayModeNames) {
  Cochlea cochlea;
  struct Case {
    char const* name;
    Types::PlayMode mode;
  } const cases[] = {
      {"PlayOn", Types::PLAY_ON},
      {"BeforeKickOff", Types::BEFORE_KICKOFF},
      {"KickIn_Right", Types::KICKIN_RIGHT},
      {"corner_kick_left", Types::CORNER_KICK_LEFT},
      {"GameOver", Types::GAME_OVER},
      {"playon", Types::UNKNOWN_PLAYMODE},
      {"PLAYON", Types::UNKNOWN_PLAYMODE},
      // The current server's extra restarts read as the free kick of that side.
      {"offside_left", Types::FREEKICK_LEFT},
      {"offside_right", Types::FREEKICK_RIGHT},
      {"direct_free_kick_left", Types::FREEKICK_LEFT},
      {"direct_free_kick_right", Types::FREEKICK_RIGHT},
  };
  for (auto const& c : cases)
    EXPECT_EQ(c.mode, cochlea.translatePlayMode(c.name)) << c.name;
}

TEST(CochleaVocabulary, StartsEmpty) {
  Cochlea cochlea;
  for (int i = 0; i < Cochlea::iInfoID; ++i) {
    auto id = static_cast<Cochlea::InfoID>(i);
    EXPECT_TRUE(cochlea.getInfo(id).isZero(0)) << i;
    EXPECT_EQ(0, cochlea.getTimestamp(id)) << i;
    EXPECT_EQ(0, cochlea.getDt(id)) << i;
  }
  EXPECT_TRUE(cochlea.getLines().empty());
  EXPECT_TRUE(cochlea.getLinePoints().empty());
  // Before an update the transform is the zero matrix, not the identity.
  EXPECT_TRUE(cochlea.getSelfTransformGT().matrix().isZero(0));
  // The heard time starts at -1, unlike the timestamps above, which start at 0.
  EXPECT_EQ(-1, cochlea.getHeardMessage().time);
  EXPECT_EQ(0, cochlea.getHeardMessage().direction);
  EXPECT_EQ("", cochlea.getHeardMessage().message);
  EXPECT_EQ("", cochlea.getTeamName());
}

} // namespace
