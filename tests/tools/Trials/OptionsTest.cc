// The trial tool's command line.
#include "trials/Options.hh"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace trials;

namespace {

// Passes argument lists to parseOptions and checks the Options that come back. Defaults go in as a
// TrialSettings, and what the arguments don't name keeps its value from there. Mistakes come back
// as text in the error field, which is empty on success, so the first test asserts that before it
// looks at the chosen trials.
TEST(Options, ReadsEveryOptionAndMakesConfigurationPathsAbsolute) {
  TrialSettings defaults;
  defaults.program = "vornagent";
  Options const options = parseOptions({"-n", "3", "--opponent-conf", "stand.xml", "--conf", "/c/team.xml",
                                        "--game-time", "600", "--logs", "out", "--csv", "figures.csv",
                                        "--real-time", "--hang-time", "5", "match", "walk"},
                                       defaults);
  ASSERT_EQ("", options.error);
  EXPECT_EQ(3, options.runs);
  EXPECT_EQ("/c/team.xml", options.settings.conf);
  // The relative path gains the current folder while /c/team.xml, already absolute, stays as it
  // was. The logs and CSV paths below are kept as typed.
  EXPECT_EQ((std::filesystem::current_path() / "stand.xml").string(), options.settings.opponentConf);
  EXPECT_EQ(600, options.settings.gameSeconds);
  EXPECT_EQ(5, options.settings.hangSeconds);
  EXPECT_FALSE(options.settings.sync);
  EXPECT_EQ("vornagent", options.settings.program);
  EXPECT_EQ("out", options.logs);
  EXPECT_EQ("figures.csv", options.csvPath);
  ASSERT_EQ(2u, options.chosen.size());
  EXPECT_EQ("match", options.chosen[0]->name);
  EXPECT_EQ("walk", options.chosen[1]->name);
  EXPECT_EQ(0, options.settings.robotType);
  EXPECT_EQ(3, parseOptions({"--type", "3", "kick"}, defaults).settings.robotType);
  // Help is reported even though an unknown trial name follows it.
  EXPECT_TRUE(parseOptions({"walk", "--help", "nonsense"}, defaults).help);
  EXPECT_EQ(0.2, options.settings.ballAhead);
  EXPECT_EQ(0, options.settings.ballLeft);
  // A value may begin with a minus sign without being taken for an option; the comma splits it
  // into ahead and left.
  Options const behind = parseOptions({"--ball", "-0.2,0.15", "kick"}, defaults);
  EXPECT_EQ(-0.2, behind.settings.ballAhead);
  EXPECT_EQ(0.15, behind.settings.ballLeft);
  // A separate flag tells whether a pair was asked for, so the two distances need no special value
  // for none.
  EXPECT_FALSE(options.settings.pair);
  Options const pair = parseOptions({"--pair", "-0.35,0.2", "getup-front", "getup-side-left"}, defaults);
  ASSERT_EQ("", pair.error);
  EXPECT_TRUE(pair.settings.pair);
  EXPECT_EQ(-0.35, pair.settings.pairAhead);
  EXPECT_EQ(0.2, pair.settings.pairLeft);
}

TEST(Options, SaysWhatIsWrongWithACommandLine) {
  // One command line and the exact message it must give, empty arguments included.
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // A missing value and an unusable one give the same message. For --pair, 0.1,-0.1 lies about
  // 0.14 from the origin and is refused, while -0.35,0.2, about 0.40 away, is accepted above. A
  // value that is fine by itself can still clash with the trials: 0.35,0 fails here only because
  // kick is named beside a get-up.
  for (Case const& c : std::vector<Case>{
           {{}, "no trial named"},
           {{"-n", "0", "walk"}, "bad option or value: -n"},
           {{"walk", "-n"}, "bad option or value: -n"},
           {{"--game-time", "-5", "match"}, "bad option or value: --game-time"},
           {{"--game-time", "nan", "match"}, "bad option or value: --game-time"},
           {{"kcik"}, "no trial kcik"},
           {{"match", "--opponent-conf"}, "bad option or value: --opponent-conf"},
           {{"--opponent-conf", "stand.xml", "all"}, "--opponent-conf is for the match only"},
           {{"--type", "4", "kick"}, "bad option or value: --type"},
           {{"--type", "-1", "kick"}, "bad option or value: --type"},
           {{"kick", "--type"}, "bad option or value: --type"},
           {{"--ball", "0.2", "kick"}, "bad option or value: --ball"},
           {{"--ball", "0.2,", "kick"}, "bad option or value: --ball"},
           {{"--ball", "0.2,6", "kick"}, "bad option or value: --ball"},
           {{"--pair", "0.35", "getup-back"}, "bad option or value: --pair"},
           {{"--pair", "0,5.5", "getup-back"}, "bad option or value: --pair"},
           {{"--pair", "0.1,-0.1", "getup-back"}, "bad option or value: --pair"},
           {{"--pair", "0.35,0", "getup-back", "kick"}, "--pair is for the get-up trials only"},
           {{"--type", "1", "match"}, "--type is not for the match: its shirts play on types 0-3 already"},
       }) {
    std::string line;
    for (std::string const& arg : c.args)
      line += arg + " ";
    // Fresh settings for each case keep one command line from affecting the next.
    EXPECT_EQ(c.error, parseOptions(c.args, TrialSettings()).error) << line;
  }
}

} // namespace
