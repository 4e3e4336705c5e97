/*
 * Checks how key-point motions are read from text and how they play in a behaviour tree. The text
 * tests call the parser and the mirror table directly, without a tree. The fixture tests build a
 * tree whose root "win" has movers for the joints below it; in each cycle receive() sets the time
 * and decide() runs the tree, after which angles, slot goals and joint speeds are compared. The
 * order matters, because the motion's progress follows from the time received before each
 * decision. Angles are degrees in the motion text and radians once parsed.
 */
#include "Behavior/JointTrajectories/JointTrajectories.hh"
#include "Shape/Round.hh"
#include "support/JointTree.hh"
#include "support/TestData.hh"

#include <cmath>
#include <gmock/gmock.h>
#include <locale>
#include <stdexcept>

using nalt::Types;
using vorn::JointTrajectories;

namespace {

// Takes an angle in degrees and returns it in radians, the unit the parsed key points and the
// joints use: 180 gives pi.
double degrees(double d) {
  return d / 180 * M_PI;
}

struct Point {
  unsigned joint;
  double time;
  // In degrees for the expected points of a case, but in radians for the points collected from the
  // parser, which is why only the expected side is converted when the two are compared.
  double degrees;
  double gain;
};

JointTrajectories::Trajectories parsed(std::string const& text, bool symmetric, double& endTime) {
  JointTrajectories::Trajectories lists;
  // The parser leaves this value alone when the text gives no end time, so -1 stands for "none" in
  // the expected results.
  endTime = -1;
  JointTrajectories::parse(text, symmetric, lists, endTime);
  return lists;
}

// A key point without a gain gets 0.1. Joint number 22 is not a joint but introduces the end time.
// With symmetric set, each point is also entered for the dual joint, with the angle's sign turned
// where the table says so: "4: 0 10;" also gives joint 10 the angle -10, while "8: 0 5:0.2;" gives
// joint 2 the angle 5 unchanged.
TEST(JointTrajectoriesText, KeyPointsEndTimeAndMirrors) {
  struct Case {
    char const* text;
    bool symmetric;
    std::vector<Point> points;
    double endTime;
  } cases[] = {
      {"2: 0 10, 1 20; 22: 2;", false, {{2, 0, 10, 0.1}, {2, 1, 20, 0.1}}, 2},
      {"14: 0 -90:0.5;", false, {{14, 0, -90, 0.5}}, -1},
      // Blanks and line ends between any two tokens; the end time may close with a comma.
      {"\n 5 :\t0 -40 : 0.3 ,\n 0.5 0 ;22 : 1.5 ,", false, {{5, 0, -40, 0.3}, {5, 0.5, 0, 0.1}}, 1.5},
      {"4: 0 10;", true, {{4, 0, 10, 0.1}, {10, 0, -10, 0.1}}, -1},
      {"8: 0 5:0.2;", true, {{8, 0, 5, 0.2}, {2, 0, 5, 0.2}}, -1},
      {"21: 1 30;", true, {{21, 1, 30, 0.1}, {17, 1, -30, 0.1}}, -1},
      // The head has no dual; equal times are allowed.
      {"0: 0 10, 0 20;", true, {{0, 0, 10, 0.1}, {0, 0, 20, 0.1}}, -1},
      {"  \n", false, {}, -1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    double endTime;
    JointTrajectories::Trajectories lists = parsed(c.text, c.symmetric, endTime);
    EXPECT_EQ(c.endTime, endTime);
    std::vector<Point> got;
    for (unsigned joint = 0; joint < lists.size(); ++joint)
      for (JointTrajectories::KeyPoint const& p : lists[joint])
        got.push_back({joint, p.time, p.angle, p.gain});
    std::sort(got.begin(), got.end(), [](Point const& a, Point const& b) { return a.joint < b.joint; });
    std::vector<Point> want = c.points;
    // The expected points are written with the given joint before its mirror, as in 8 then 2,
    // while the parsed lists are walked in joint order. A stable sort lines them up and keeps the
    // time order within one joint.
    std::stable_sort(want.begin(), want.end(),
                     [](Point const& a, Point const& b) { return a.joint < b.joint; });
    ASSERT_EQ(want.size(), got.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(want[i].joint, got[i].joint);
      EXPECT_EQ(want[i].time, got[i].time);
      EXPECT_NEAR(degrees(want[i].degrees), got[i].degrees, 1e-15);
      EXPECT_EQ(want[i].gain, got[i].gain);
    }
  }
}

// Leg joints 2 to 7 pair with 8 to 13 and arm joints 14 to 17 with 18 to 21, hence the offsets 6
// and 4. The sign is the same in both directions, so mirroring twice gives back the original
// angle.
TEST(JointTrajectoriesText, MirrorTable) {
  unsigned const left[] = {2, 3, 4, 5, 6, 7, 14, 15, 16, 17};
  double const signs[] = {1, 1, -1, 1, 1, 1, 1, -1, 1, -1};
  for (unsigned i = 0; i < 10; ++i) {
    unsigned dual;
    double sign;
    JointTrajectories::getDualJoint(left[i], dual, sign);
    EXPECT_EQ(left[i] + (left[i] < 14 ? 6 : 4), dual) << left[i];
    EXPECT_EQ(signs[i], sign) << left[i];
    // The same variable is argument and result here, so the joint number has to be taken before
    // the dual is written.
    JointTrajectories::getDualJoint(dual, dual, sign);
    EXPECT_EQ(left[i], dual);
    EXPECT_EQ(signs[i], sign);
  }
  // Joints without a partner, and numbers beyond the joints, answer 22 with sign 1. As 22 is no
  // joint number, a caller can tell it from a real dual.
  for (unsigned joint : {0u, 1u, 22u, 23u, 1000u}) {
    unsigned dual = 0;
    double sign = 0;
    JointTrajectories::getDualJoint(joint, dual, sign);
    EXPECT_EQ(22u, dual) << joint;
    EXPECT_EQ(1, sign) << joint;
  }
}

TEST(JointTrajectoriesText, WhatDoesNotReadIsAnErrorQuotingTheText) {
  struct Case {
    char const* text;
    bool symmetric;
    char const* error;
  } cases[] = {
      {"3 0 10;", false, "unexpected character:0, joint 3. Expected ',' or ';'"},
      {"22: 2 x", false, "unexpected character:x at end time decleration. Expected ';'"},
      {"22: 2", false, "unexpected character:(end of text) at end time decleration. Expected ';'"},
      {"2: 0 10 x", false, "unexpected character:x, joint 2, key point: 0 10. Expected ',' or ';'"},
      {"2: 0 10:0.5 x", false, "unexpected character:x, joint 2, key point: 0 10. Expected ',' or ';'"},
      {"2: 0 10", false, "unexpected character:(end of text), joint 2, key point: 0 10. Expected ',' or ';'"},
      {"2: 0 1e;", false, "expected a key point's time and angle at \";\", joint 2"},
      {"2: 0 ten;", false, "expected a key point's time and angle at \"ten;\", joint 2"},
      {"2: 0 nan;", false, "expected a key point's time and angle at \"nan;\", joint 2"},
      {"2: 0 1e999;", false, "expected a key point's time and angle at \";\", joint 2"},
      {"2: ;", false, "expected a key point's time and angle at \";\", joint 2"},
      {"2: 0 10:;", false, "expected a gain at \";\", joint 2"},
      {"22: ;", false, "expected the end time at \";\""},
      {"23: 0 10;", false, "joint 23 names no joint (0 to 21) and no end time (22)"},
      {"99999999999999999999999: 0 10;", false, "joint 18446744073709551615 names no joint"},
      {"-2: 0 10;", false, "expected a joint number at \"-2: 0 10;\""},
      {"2: 0 10; x", false, "expected a joint number at \"x\""},
      {"2: 1 10, 0 20;", false, "key point at 0 s of joint 2 comes before the one at 1 s"},
      // Both sides given while mirroring: the mirrored list would go back in time.
      {"4: 1 10; 10: 0 5;", true, "key point at 0 s of joint 10 comes before the one at 1 s"},
  };
  // Some quoted positions follow from how far reading got: in "2: 0 1e;" the characters "1e" are
  // already used up when the number fails, so the message points at ";". A joint number too large
  // for its type is reported as the largest value the type holds.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    double endTime;
    try {
      parsed(c.text, c.symmetric, endTime);
      ADD_FAILURE() << "no error";
    } catch (std::runtime_error const& e) {
      std::string what = e.what();
      // Only the start is compared, since some expected texts are shortened, such as the one for
      // the oversized joint number; the end has to repeat the whole input unchanged.
      EXPECT_THAT(what, testing::StartsWith(std::string("JointTrajectories: ") + c.error));
      EXPECT_THAT(what, testing::EndsWith(std::string(". Full params:\n") + c.text));
    }
  }
}

/// A numeric facet that writes and reads a comma as the decimal point.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(JointTrajectoriesText, NumbersReadTheSameWhateverTheProcessLocale) {
  // Streams made from now on take this locale by default and would stop reading "0.5" at the
  // point. The locale owns the facet and deletes it, so the bare new does not leak.
  std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  double endTime;
  JointTrajectories::Trajectories lists;
  try {
    lists = parsed("2: 0.5 10.5:0.25; 22: 1.5;", false, endTime);
  } catch (...) {
    // The global locale belongs to the whole process, so it is put back on the failing path too;
    // otherwise later tests would run with the decimal comma.
    std::locale::global(before);
    throw;
  }
  std::locale::global(before);
  ASSERT_EQ(1u, lists[2].size());
  EXPECT_EQ(0.5, lists[2][0].time);
  EXPECT_NEAR(degrees(10.5), lists[2][0].angle, 1e-15);
  EXPECT_EQ(0.25, lists[2][0].gain);
  EXPECT_EQ(1.5, endTime);
}

class JointTrajectoriesTest : public testsupport::JointFixture {
protected:
  /// "win" plays `text` over a PIDMoveJointTo and a MoveJoint per joint.
  nalt::rf<JointTrajectories> play(std::string const& text, int symmetric = 0) {
    start("<behavior id=\"win\" type=\"JointTrajectories\"><param><symmetric>" + std::to_string(symmetric) +
          "</symmetric><trajectories>" + text + "</trajectories></param>" + jointSlots() + "</behavior>" +
          jointMovers());
    return nalt::rf_dynamic_cast<JointTrajectories>(build());
  }

  /// The speed a PIDMoveJointTo with the trajectory's gain gives toward `target`.
  double speedToward(Types::Joint joint, double target, double gain) {
    nalt::rf<nalt::Joint> record = model().getJoint(joint);
    // The target is clamped to the joint's range before the gain is applied. For a hip limited to
    // 1 degree and a target of 10 degrees, the speed is 0.1 times the way to 1 degree, not to 10.
    target = std::max(record->d_min, std::min(record->d_max, target));
    return gain * (target - record->getAngle());
  }

  /// The "Angle" and "Gain" the slot of `joint` is given.
  static std::pair<double, double> slotGoal(nalt::rf<JointTrajectories> const& win, Types::Joint joint) {
    // The goal of slot (0, joint) carries the angle before any clamping, so it can be compared
    // exactly with the motion's own angle.
    nalt::rf<nalt::StateNode> goal = win->generateGoal(0, joint);
    return {goal->getMean("Angle"), goal->getMean("Gain")};
  }
};

TEST_F(JointTrajectoriesTest, PlaysKeyPointsIntoJointSpeedsAndRepeats) {
  nalt::rf<JointTrajectories> win = play("2: 0 10, 1 20; 22: 2;");
  ASSERT_TRUE(win);
  // The angle runs linearly between key points: 0.5 s into the round it is halfway from 10 to 20
  // degrees, so 15. From 1 s on it holds 20 until the end time of 2 s, where the round starts over
  // at 10. The commitment covers the first round after its starting cycle, and the second round
  // plays without it.
  struct Cycle {
    double now;
    double lleg1;
    bool committed;
  } cycles[] = {
      {10.0, 10, false}, // starts: the step begins now
      {10.5, 15, true},     {11.5, 20, true},
      {11.96875, 20, true}, {12.0, 10, false}, // one round played: no longer committed, and it starts again
      {12.5, 15, false},
  };
  for (Cycle const& c : cycles) {
    SCOPED_TRACE(c.now);
    receive(c.now, "PlayOn");
    std::array<double, Types::NJOINTS> speeds = decide(win);
    EXPECT_EQ(c.committed, win->d_committed);
    EXPECT_NEAR(degrees(c.lleg1), win->getAngle(Types::LLEG1), 1e-12);
    EXPECT_EQ(std::make_pair(win->getAngle(Types::LLEG1), 0.1), slotGoal(win, Types::LLEG1));
    // The hip's limit (1 degree) keeps the command short of the target.
    EXPECT_NEAR(speedToward(Types::LLEG1, degrees(c.lleg1), 0.1), speeds[Types::LLEG1], 1e-12);
    // A joint without key points is driven to 0 at gain 0.1.
    EXPECT_EQ(std::make_pair(0.0, 0.1), slotGoal(win, Types::LARM1));
    EXPECT_NEAR(speedToward(Types::LARM1, 0, 0.1), speeds[Types::LARM1], 1e-12);
  }
  // After a reset the motion starts from its beginning again.
  win->reset();
  // The second round began at 12.0, so without the reset this cycle would be 1.25 s into it and
  // the angle 20 degrees; 10 shows that the step began anew.
  receive(13.25, "PlayOn");
  decide(win);
  EXPECT_NEAR(degrees(10), win->getAngle(Types::LLEG1), 1e-12);
}

// Without an end time the motion neither repeats nor commits the behaviour, however long it has
// been playing. Joint 14 has a single key point and therefore keeps its angle and gain from the
// first cycle on.
TEST_F(JointTrajectoriesTest, HoldsAfterTheLastPointWithoutAnEndTime) {
  nalt::rf<JointTrajectories> win = play("14: 0 -90:0.5; 3: 0.5 0, 1.5 30;");
  for (double now : {20.0, 20.25, 21.0, 23.0, 40.0}) {
    SCOPED_TRACE(now);
    receive(now, "PlayOn");
    std::array<double, Types::NJOINTS> speeds = decide(win);
    EXPECT_FALSE(win->d_committed);
    EXPECT_EQ(std::make_pair(degrees(-90), 0.5), slotGoal(win, Types::LARM1));
    EXPECT_NEAR(speedToward(Types::LARM1, degrees(-90), 0.5), speeds[Types::LARM1], 1e-12);
    // Before its first point the joint follows the first segment backwards; after the last it holds.
    double t = now - 20;
    // Joint 3 climbs 30 degrees in the second between 0.5 s and 1.5 s. Extended backwards, that
    // line gives -15 degrees at 0 s and -7.5 at 0.25 s; at 1 s it gives 15, and from 1.5 s the
    // angle stays at 30.
    double lleg2 = t >= 1.5 ? 30 : (t - 0.5) * 30;
    EXPECT_NEAR(degrees(lleg2), win->getAngle(Types::LLEG2), 1e-12);
  }
}

TEST_F(JointTrajectoriesTest, SymmetricEntryMirrorsToItsDualJoint) {
  nalt::rf<JointTrajectories> win = play("4: 0 10; 16: 0 20;", 1);
  receive(5.0, "PlayOn");
  std::array<double, Types::NJOINTS> speeds = decide(win);
  // Joint 4 mirrors to 10 with its sign turned, joint 16 to 20 with its sign kept, so one negative
  // and one positive angle cover both kinds of pair.
  EXPECT_NEAR(degrees(-10), win->getAngle(Types::RLEG3), 1e-15);
  EXPECT_NEAR(degrees(20), win->getAngle(Types::RARM3), 1e-15);
  EXPECT_NEAR(speedToward(Types::RLEG3, degrees(-10), 0.1), speeds[Types::RLEG3], 1e-12);
}

// Played mirrored, every joint takes its dual's angle (turned by the dual's sign) and gain; the head
// keeps its own.
TEST_F(JointTrajectoriesTest, MirroredEveryJointPlaysItsDualsKeyPoints) {
  // Each pair has key points on one side only, so the swap shows on both sides: mirrored, joint 10
  // plays -10 degrees at gain 0.3 from joint 4, and joint 4 falls back to 0 at gain 0.1 because
  // its dual has no points.
  nalt::rf<JointTrajectories> win = play("4: 0 10:0.3; 9: 0 20:0.4; 0: 0 15;");
  struct Case {
    Types::Joint joint;
    double degrees;
    double gain;
  } const asWritten[] = {{Types::LLEG3, 10, 0.3},
                         {Types::RLEG3, 0, 0.1},
                         {Types::RLEG2, 20, 0.4},
                         {Types::LLEG2, 0, 0.1},
                         {Types::HEAD1, 15, 0.1}},
          mirrored[] = {{Types::RLEG3, -10, 0.3},
                        {Types::LLEG3, 0, 0.1},
                        {Types::LLEG2, 20, 0.4},
                        {Types::RLEG2, 0, 0.1},
                        {Types::HEAD1, 15, 0.1}};
  double now = 5;
  // Mirrored comes first and plain second, which shows that switching back restores the motion as
  // written. With a single key point per joint, the time that passes between the two cycles does
  // not change any angle.
  for (bool mirror : {true, false}) {
    win->setMirrored(mirror);
    receive(now += 0.5, "PlayOn");
    std::array<double, Types::NJOINTS> speeds = decide(win);
    for (Case const& c : mirror ? mirrored : asWritten) {
      SCOPED_TRACE(std::to_string(mirror) + ", joint " + std::to_string(c.joint));
      EXPECT_EQ(std::make_pair(degrees(c.degrees), c.gain), slotGoal(win, c.joint));
      EXPECT_NEAR(speedToward(c.joint, degrees(c.degrees), c.gain), speeds[c.joint], 1e-12);
    }
  }
}

TEST_F(JointTrajectoriesTest, ConfigurationErrors) {
  // The parser's error is not swallowed on the way: it leaves the setting up of the tree as the
  // same exception type.
  EXPECT_THROW(play("3 0 10;"), std::runtime_error);
  try {
    start("<behavior id=\"win\" type=\"JointTrajectories\"/>");
    build();
    ADD_FAILURE() << "built without key points";
  } catch (std::runtime_error const& e) {
    EXPECT_THAT(e.what(),
                testing::HasSubstr("'win' in behavior tree 't' has no \"/trajectories\" parameter"));
  }
  // A hold that runs backwards would start the motion part way through.
  for (char const* hold : {"<benthold>-1</benthold>", "<tuckedhold>-0.5</tuckedhold>"}) {
    SCOPED_TRACE(hold);
    // Called by hand to take down what the previous start() set up before the next one; after the
    // last pass the test framework makes this call itself.
    TearDown();
    start("<behavior id=\"win\" type=\"JointTrajectories\"><param><trajectories>3: 0 10;</trajectories>" +
          std::string(hold) + "</param>" + jointSlots() + "</behavior>" + jointMovers());
    try {
      build();
      ADD_FAILURE() << "built with a bad hold";
    } catch (std::runtime_error const& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr("must be a number of seconds, 0 or more"));
    }
  }
}

// A body's own motion, at the top of its configuration under the behaviour's id, replaces the tree's.
TEST_F(JointTrajectoriesTest, TheBodysOwnMotionReplacesTheTrees) {
  std::string const body =
      "<xi:include href=\"" + testsupport::dataPath("../../conf/agentmodel.xml") + "\"/>";
  std::string const tree = "<behavior id=\"win\" type=\"JointTrajectories\"><param><trajectories>3: 0 10;"
                           "</trajectories></param>" +
                           jointSlots() + "</behavior>" + jointMovers();
  // The expected angles tell which text was played. The tree's own motion gives joint 3 10 degrees
  // and leaves joint 9 at 0. A body motion with the id "win" gives 30 and, being symmetric, 30 for
  // joint 9 as well; of two with the same id the first counts, so 50 is not seen. A motion under
  // another id changes nothing.
  struct Case {
    char const* motions;
    double lleg2;
    double rleg2;
  } cases[] = {
      {"", 10, 0},
      {"<motion id=\"win\"><symmetric>1</symmetric><trajectories>3: 0 30;</trajectories></motion>"
       "<motion id=\"win\"><trajectories>3: 0 50;</trajectories></motion>",
       30, 30},
      {"<motion id=\"other\"><trajectories>3: 0 40;</trajectories></motion>", 10, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.motions);
    start(tree, body + c.motions);
    nalt::rf<JointTrajectories> win = nalt::rf_dynamic_cast<JointTrajectories>(build());
    receive(5.0, "PlayOn");
    decide(win);
    EXPECT_NEAR(degrees(c.lleg2), win->getAngle(Types::LLEG2), 1e-15);
    EXPECT_NEAR(degrees(c.rleg2), win->getAngle(Types::RLEG2), 1e-15);
    TearDown();
  }
  // A matching body motion without key points is an error; the tree's own trajectories are not
  // used in its place.
  start(tree, body + "<motion id=\"win\"><symmetric>1</symmetric></motion>");
  try {
    build();
    ADD_FAILURE() << "built a motion without key points";
  } catch (std::runtime_error const& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("the motion 'win' has no \"trajectories\""));
  }
}

TEST_F(JointTrajectoriesTest, DrawsItsProgressWhenVerbose) {
  nalt::rf<JointTrajectories> win = play("2: 0 10, 1 20; 22: 2;");
  Eigen::VectorXd me(6);
  // The first three values are the agent's position, which the circle's centre has to repeat.
  me << -3, 2, 0.4, 0, 0, 0;
  localizer().getMe()->globalDistribution->setMu(me);
  receive(10.0, "PlayOn");
  // This cycle starts the motion at 10.0 s, before the debugger records, so the progress below is
  // measured from here.
  decide(win);
  debugger().start();
  receive(10.5, "PlayOn");
  decide(win);
  EXPECT_TRUE(debugger().shapesOf<nalt::ProgressCircle>().empty()) << "drawn while not verbose";
  debugger().setVerbose(true);
  receive(11.5, "PlayOn");
  decide(win);
  std::vector<nalt::rf<nalt::ProgressCircle>> circles = debugger().shapesOf<nalt::ProgressCircle>();
  ASSERT_EQ(1u, circles.size());
  EXPECT_EQ("JointTrajectories.Progress", circles[0]->getName());
  // 1.5 s of the 2 s round have passed, so the progress is 1.5 / 2 = 0.75. It is measured against
  // the end time, not against the last key point at 1 s.
  EXPECT_EQ(0.75, circles[0]->getProgress());
  EXPECT_EQ(0.3, circles[0]->getRadius());
  EXPECT_EQ(Eigen::Vector3d(-3, 2, 0.4), circles[0]->getCentre());
  EXPECT_EQ(Eigen::Vector4d(0, 1, 1, 1), circles[0]->getColour());
}

} // namespace
