// How runs are summed up and written out.
#include "trials/Report.hh"
#include "support/TestData.hh"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

using namespace trials;

namespace {

TEST(Report, SpreadGivesMinimumMedianMaximumAndMean) {
  Spread odd = spreadOf({3, 1, 2});
  EXPECT_EQ(1, odd.min);
  EXPECT_EQ(2, odd.median);
  EXPECT_EQ(3, odd.max);
  EXPECT_EQ(2, odd.mean);
  // With an even count the median is the mean of the two middle values: sorted, 1 2 3 4 gives (2 +
  // 3) / 2.
  EXPECT_EQ(2.5, spreadOf({4, 1, 2, 3}).median);
  // Without values the median is NaN, which a reader can tell from a measured 0.
  EXPECT_TRUE(std::isnan(spreadOf({}).median));
}

TEST(Report, SummaryCountsTheRunsThatMeasuredEachFigureAndTheFailures) {
  Trial const& walk = *findTrial("walk");
  RunResult good, slow, failed;
  good.add("speed", "m/s", 0.5);
  good.add("falls", "", 0);
  slow.add("speed", "m/s", 0.25);
  slow.add("falls", "", 2);
  failed.failure = "VornA 1 crashed: killed by signal 11";
  // The failed run carries no figures, so each figure was measured in 2 of 3 runs. The speeds 0.25
  // and 0.5 have a median and mean of 0.375, printed as 0.38.
  std::string const text = summary({{&walk, {good, slow, failed}}});
  EXPECT_NE(std::string::npos,
            text.find("walk         speed             m/s   0.25     0.38     0.50     0.38     2/3"))
      << text;
  EXPECT_NE(std::string::npos,
            text.find("walk         falls                   0        1        2        1.00     2/3"))
      << text;
  EXPECT_NE(std::string::npos, text.find("walk         1 of 3 runs failed")) << text;
  // The failure text must follow the run number directly, at the very start of the line.
  std::string const line = runLine(walk, 3, 3, failed);
  EXPECT_EQ(0u, line.find("walk         run 3/3  failed: VornA 1 crashed: killed by signal 11")) << line;
}

TEST(Report, CsvQuotesWhatWouldBreakItsFields) {
  std::string const path = testing::TempDir() + "report-test.csv";
  RunResult result;
  result.add("speed", "m/s", 0.5);
  result.notes.push_back("did not walk 10 m, \"quoted\"");
  PlayerFigures player;
  player.label = "VornA 2";
  player.status = "crashed";
  player.what = "exited with status 1: no, said it";
  player.falls = 3;
  player.getUps = 2;
  player.longestDownSeconds = 4.5;
  result.players.push_back(player);
  {
    // The inner scope destroys the writer, and so ends its output, before the file is read back.
    CsvWriter csv(path);
    csv.write(*findTrial("match"), 1, result);
  }
  std::vector<std::string> lines = testsupport::readLines(path);
  std::remove(path.c_str());
  // One header, one line for the run's only figure and five for the player.
  ASSERT_EQ(7u, lines.size());
  EXPECT_EQ("trial,run,player,figure,value,unit,note", lines[0]);
  // The note holds a comma and quotes, so the field is quoted and its inner quotes are doubled.
  EXPECT_EQ("match,1,,speed,0.5,m/s,\"did not walk 10 m, \"\"quoted\"\"\"", lines[1]);
  EXPECT_EQ("match,1,VornA 2,type,0,,", lines[2]);
  EXPECT_EQ("match,1,VornA 2,falls,3,,", lines[3]);
  EXPECT_EQ("match,1,VornA 2,get-ups,2,,", lines[4]);
  EXPECT_EQ("match,1,VornA 2,longest down,4.5,s,", lines[5]);
  // Status and reason share the note, joined by a colon; the comma in the reason forces the
  // quotes.
  EXPECT_EQ("match,1,VornA 2,stopped,1,,\"crashed: exited with status 1: no, said it\"", lines[6]);
}

} // namespace
