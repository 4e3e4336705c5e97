/*
 * Feeds vorn::FallNotes one cycle at a time with the height of the torso's up axis and checks the
 * text that add returns: empty in ordinary cycles, a note in the cycle a fall is recognised. The
 * object carries state between calls, both whether the player has stood and the recent cycles the
 * note quotes, so cycles go in by rising time.
 */
#include "VornAgent/FallNotes.hh"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using vorn::FallNotes;

FallNotes::Cycle cycle(double time, std::string const& behaviors) {
  FallNotes::Cycle c;
  c.time = time;
  c.behaviors = behaviors;
  c.gaitType = 0;
  // With the face along +y as zero, this target lies sqrt(0.5) = 0.71 m away at +45 degrees, which
  // is how the note prints it.
  c.target = Eigen::Vector3d(-0.5, 0.5, 0);
  c.face = Eigen::Vector3d(0, 1, 0);
  c.speed = 0.5;
  c.opponent = 0.4;
  c.opponentBearing = -90;
  return c;
}

// Cycles of 0.02 s with the torso's up axis at the given heights: the cycles whose note is not empty.
std::vector<int> notedCycles(std::vector<double> const& ups) {
  FallNotes notes;
  std::vector<int> noted;
  for (std::size_t i = 0; i < ups.size(); ++i)
    if (!notes.add(cycle(0.02 * i, "walk"), ups[i]).empty())
      noted.push_back(static_cast<int>(i));
  return noted;
}

// The heights bracket two thresholds: 0.85 is no fall but 0.79 is, and rising to 0.9 does not arm
// a new note while 0.96 does.
TEST(FallNotes, NotesEachFallOnceAfterStandingStraight) {
  struct Case {
    char const* what;
    std::vector<double> ups;
    std::vector<int> noted;
  } const cases[] = {
      {"upright throughout", {1, 0.99, 0.9, 0.85, 0.97}, {}},
      {"tips over once and stays down", {1, 0.9, 0.79, 0.5, 0.1, 0.0}, {2}},
      {"lying from the start: nothing to note until it stood", {0.1, 0.2, 0.96, 0.7}, {3}},
      {"half risen and down again is the same fall", {1, 0.7, 0.9, 0.7}, {1}},
      {"stood straight between: two falls", {1, 0.7, 0.96, 0.75}, {1, 3}},
  };
  for (Case const& c : cases)
    EXPECT_EQ(notedCycles(c.ups), c.noted) << c.what;
}

TEST(FallNotes, TellsWhatRanHalfASecondBeforeAndNow) {
  FallNotes notes;
  // 1 s of walking, then a kick approach for the last 0.3 s; down at 1.30 s.
  for (int i = 0; i <= 50; ++i)
    EXPECT_EQ(notes.add(cycle(0.02 * i, "walkto "), 1.0), "");
  // The switch at 1.02 s falls between the two moments looked back to from 1.30 s: 0.80 s (i = 40)
  // still walks, 1.10 s (i = 55) already shoots.
  for (int i = 51; i < 65; ++i)
    notes.add(cycle(0.02 * i, "shoot "), 1.0);
  std::string const note = notes.add(cycle(1.30, "shoot "), 0.6);
  EXPECT_THAT(note, HasSubstr("fall note at 1.30 s"));
  EXPECT_THAT(note, HasSubstr("0.5 s before: t 0.80 walkto "));
  EXPECT_THAT(note, HasSubstr("0.2 s before: t 1.10 shoot "));
  EXPECT_THAT(note, HasSubstr("now: t 1.30 shoot | walk to 0.71 m at +45 deg face +0 deg speed 0.50"));
  EXPECT_THAT(note, HasSubstr("opponent 0.40 m at -90 deg"));
}

// Half a second before 0.04 s lies ahead of the first cycle, so the note falls back on the one at
// 0.00 s.
TEST(FallNotes, AFallInTheFirstCyclesTellsTheOldestKept) {
  FallNotes notes;
  notes.add(cycle(0.00, "a "), 1.0);
  notes.add(cycle(0.02, "b "), 1.0);
  std::string const note = notes.add(cycle(0.04, "c "), 0.5);
  EXPECT_THAT(note, HasSubstr("0.5 s before: t 0.00 a "));
  EXPECT_THAT(note, HasSubstr("now: t 0.04 c "));
}

} // namespace
