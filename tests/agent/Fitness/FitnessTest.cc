/*
 * Checks how fitness values are written as text, how object numbers map to the localiser's
 * objects, and what the four distance, energy and course measures return. A test sets up the
 * configuration first and then builds the fitness, because the reference is read and checked in
 * the constructor. Later calls to getFitness() read the scene, the perceived messages or the
 * static course progress, so the same fitness object is asked again after each change. Distances
 * are returned negated, so a larger value means closer.
 */
#include "Fitness/Fitness.hh"
#include "AgentModel/AgentModel.hh"
#include "Behavior/WaypointWalk/WaypointWalk.hh"
#include "BodyPart/BodyPart.hh"
#include "Conf/Conf.hh"
#include "Fitness/BallDistFitness.hh"
#include "Fitness/DistEnergyFitness.hh"
#include "Fitness/DistFitness.hh"
#include "Fitness/WPFitness.hh"
#include "Shape/Lines.hh"
#include "WorldModel/WorldModel.hh"
#include "support/ConfText.hh"
#include "support/Perception.hh"
#include "support/PlayerScene.hh"

#include <clocale>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using testing::HasSubstr;
using testsupport::PlayerScene;
using vorn::Fitness;

/// The configuration: one fitness "f" whose param element holds `param`.
void configure(std::string const& param) {
  // The text goes into the XML unescaped, so callers pass whole elements, or nothing for an empty
  // param. The id must stay the one handed to the constructors in the tests.
  testsupport::useConf("<conf><fitness id=\"f\" type=\"T\"><param>" + param + "</param></fitness></conf>");
}

// Only building the fitness is tried, not evaluating it. The fallback text makes a wrongly
// accepted reference show up readably when a test matches the message.
std::string errorOf(std::string const& param) {
  configure(param);
  try {
    vorn::DistFitness fitness("f");
  } catch (std::runtime_error const& e) {
    return e.what();
  }
  return "no error";
}

// Scientific notation starts once the number has more than four digits before the point, or is
// below 0.0001: 12345.678 becomes 1.235e+04 and 1e-5 becomes 1e-05, while 0.0001234567 stays
// 0.0001235.
TEST(FitnessLine, FourSignificantDigitsOneBlankBetween) {
  struct Case {
    std::vector<double> values;
    std::string line;
  } const cases[] = {
      {{-1.5, 2}, "-1.5 2"},
      {{3.14159265}, "3.142"},
      {{-100}, "-100"},
      {{12345.678}, "1.235e+04"},
      {{0.0001234567, 0}, "0.0001235 0"},
      {{1e-5}, "1e-05"},
      {{}, ""},
  };
  // The same string is reused for each case and starts with text in it, so appending instead of
  // replacing would fail. The last case, with no values, must leave it empty.
  std::string line = "left over";
  for (Case const& c : cases) {
    Fitness::Values values(c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i)
      values[static_cast<Eigen::Index>(i)] = c.values[i];
    Fitness::writeLine(values, line);
    EXPECT_EQ(c.line, line);
  }
}

TEST(FitnessLine, NumbersInTheCLocaleWhateverTheProcessLocale) {
  // setlocale() returns null when the locale is not installed. The test then still runs, and the
  // failure message says which of the two happened.
  char const* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
  Fitness::Values values(2);
  values << -1.5, 0.25;
  std::string line;
  Fitness::writeLine(values, line);
  // The locale belongs to the whole process, so it is put back before the check, and other tests
  // don't inherit a decimal comma.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ("-1.5 0.25", line) << (german ? "under de_DE" : "no de_DE locale here");
}

// Addresses are compared, so record() must hand out the localiser's own objects and not copies.
// The ball is 0, team mates are 1 to 11, opponents 12 to 22 and fixed field objects 23 to 31. Both
// ends of each range are checked, and so are the numbers just outside.
TEST(Fitness, ObjectsByNumberFromTheLocalisersLists) {
  PlayerScene scene;
  nalt::Localizer const& localizer = scene.localizer();
  EXPECT_EQ(localizer.getBall().get(), &Fitness::record(0));
  EXPECT_EQ(localizer.getTeamMates()[0].get(), &Fitness::record(1));
  EXPECT_EQ(localizer.getTeamMates()[10].get(), &Fitness::record(11));
  EXPECT_EQ(localizer.getOpponents()[0].get(), &Fitness::record(12));
  EXPECT_EQ(localizer.getOpponents()[10].get(), &Fitness::record(22));
  EXPECT_EQ(localizer.getObject(nalt::Types::FLAG1US).get(), &Fitness::record(23));
  EXPECT_EQ(localizer.getObject(nalt::Types::CENTERCIRCLE).get(), &Fitness::record(31));
  EXPECT_THROW(Fitness::record(32), std::runtime_error);
  EXPECT_THROW(Fitness::record(-1), std::runtime_error);
}

// Blanks around the number are accepted, and a missing ref means 0, the ball.
TEST(Fitness, ReferenceIsCheckedWhenTheFitnessIsBuilt) {
  PlayerScene scene;
  configure("");
  EXPECT_EQ(0, vorn::DistFitness("f").getRef());
  configure("<ref> 14 </ref>");
  EXPECT_EQ(14, vorn::DistFitness("f").getRef());
  configure("<ref>31</ref>");
  EXPECT_EQ(31, vorn::DistFitness("f").getRef());

  // 32 and -1 lie just outside the range, 3x and 1e1 begin with a valid digit but must not be cut
  // short, and the last has too many digits for a 32-bit int.
  for (std::string const bad : {"32", "-1", "abc", "3x", "", "1e1", "99999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_THAT(errorOf("<ref>" + bad + "</ref>"),
                HasSubstr("/conf/fitness[@id='f']/param/ref is \"" + bad + "\": an object number from 0"));
  }
}

// 6 is within the general range of 0 to 31, but with five players configured there is no sixth
// team mate to measure.
TEST(Fitness, TeamMateBeyondTheNumberOfPlayersIsRefused) {
  PlayerScene scene;
  testsupport::useConf("<conf><parameters><numberofplayers>5</numberofplayers></parameters>"
                       "<fitness id=\"f\" type=\"T\"><param><ref>6</ref></param></fitness></conf>");
  nalt::SWorldModel::initialize();
  EXPECT_THROW(vorn::DistFitness("f"), std::runtime_error);
}

// Text that is not a number and a missing parameter both give 0, so a caller can't tell them from
// a configured 0.
TEST(Fitness, ParametersAndIds) {
  PlayerScene scene;
  configure("<n>7</n><text>x</text>");
  vorn::DistFitness fitness("f");
  EXPECT_EQ(7, fitness.getParam("/n"));
  EXPECT_EQ(0, fitness.getParam("/text"));
  EXPECT_EQ(0, fitness.getParam("/none"));
  // The id goes into the parameter queries.
  EXPECT_THROW(vorn::DistFitness("it's"), std::runtime_error);
}

// Reference 12 is opponent 1. From (1, 2) to (4, 6) is 3 and 4 metres, so the value is -5; the
// height of 3 in the message plays no part.
TEST(DistFitness, NeedsTheServersGroundTruth) {
  PlayerScene scene;
  configure("<ref>12</ref>");
  vorn::DistFitness fitness("f");
  scene.opponent(1, 4, 6);
  // No ground truth yet: the start value, then the last value again.
  EXPECT_EQ(-100.0, fitness.getFitness()[0]);
  EXPECT_EQ(1, fitness.getFitness().size());

  testsupport::perceive("(time (now 1))(See (mypos 1 2 3))");
  EXPECT_DOUBLE_EQ(-5.0, fitness.getFitness()[0]);
  scene.opponent(1, 1, 2.5);
  EXPECT_DOUBLE_EQ(-0.5, fitness.getFitness()[0]);

  // Back at the origin: the server sends none any more.
  testsupport::perceive("(time (now 2))(See (mypos 0 0 0))");
  // Measured from the origin, the distance to (1, 2.5) would be about 2.69, so -0.5 shows that the
  // earlier value was kept.
  EXPECT_DOUBLE_EQ(-0.5, fitness.getFitness()[0]);
}

// Each call to getFitness() adds the absolute value of rate times torque over all joints, times
// 0.02, to a running total. The first call gives (1 + 0.25) * 0.02 = 0.025.
TEST(DistEnergyFitness, DistanceAndTheEnergySpentSinceStartUp) {
  PlayerScene scene;
  configure("");
  vorn::DistEnergyFitness fitness("f");
  scene.me(0, 0, 0).ball(1, 0);
  nalt::AgentModel& body = nalt::SAgentModel::getInstance();
  body.getJoint(nalt::Types::LLEG4)->d_rate = -2;
  body.getJoint(nalt::Types::LLEG4)->d_torque = 0.5;
  body.getJoint(nalt::Types::HEAD1)->d_rate = 1;
  body.getJoint(nalt::Types::HEAD1)->d_torque = 0.25;

  // The result is stored because a second call would add another cycle of energy.
  Fitness::Values first = fitness.getFitness();
  ASSERT_EQ(2, first.size());
  EXPECT_NEAR(-1.0, first[0], 1e-9);
  EXPECT_NEAR((2 * 0.5 + 1 * 0.25) * 0.02, first[1], 1e-12);
  // One reading that is not a number is left out of the sum.
  body.getJoint(nalt::Types::HEAD1)->d_rate = std::nan("");
  // Only the leg joint still counts, so 0.02 is added to 0.025, giving 0.045. Without the
  // exception for NaN the total would stay NaN from here on.
  EXPECT_NEAR((2 * 0.5 + 1 * 0.25 + 2 * 0.5) * 0.02, fitness.getFitness()[1], 1e-12);
}

// The line runs from the ball at (1, 1) to team mate 3 at (4, 5), 5 m apart. Switching the
// debugger on must not alter the value.
TEST(BallDistFitness, DistanceFromTheBallDrawnWhileTheDebuggerIsOn) {
  PlayerScene scene;
  configure("<ref>3</ref>");
  vorn::BallDistFitness fitness("f");
  scene.ball(1, 1);
  scene.mate(3, 4, 5);
  EXPECT_NEAR(-5.0, fitness.getFitness()[0], 1e-9);
  EXPECT_TRUE(scene.debugger().drawings().empty());

  scene.debugger().start();
  EXPECT_NEAR(-5.0, fitness.getFitness()[0], 1e-9);
  auto lines = scene.debugger().shapesOf<nalt::LineSegment>();
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("BallDistFitness", lines[0]->getName());
  EXPECT_TRUE(lines[0]->getStart().isApprox(Eigen::Vector3d(1, 1, 0)));
  EXPECT_TRUE(lines[0]->getEnd().isApprox(Eigen::Vector3d(4, 5, 0)));
  EXPECT_EQ(Eigen::Vector4d(0.2, 0.8, 0.6, 1), lines[0]->getColour());
  EXPECT_EQ(2.0f, lines[0]->getThickness());
}

TEST(WPFitness, BestProgressAlongTheCourse) {
  // The progress is a static member that other tests also use, so it is put back at the end.
  double const saved = vorn::WaypointWalk::s_fitness;
  vorn::WPFitness fitness("f");
  // Below the start value of -100, so the start value remains the best.
  vorn::WaypointWalk::s_fitness = -200;
  EXPECT_EQ(-100.0, fitness.getFitness()[0]);
  vorn::WaypointWalk::s_fitness = 3;
  EXPECT_EQ(3.0, fitness.getFitness()[0]);
  // Falling back to 1 must not lower the best of 3 seen so far.
  vorn::WaypointWalk::s_fitness = 1;
  EXPECT_EQ(3.0, fitness.getFitness()[0]);
  EXPECT_EQ(1, fitness.getFitness().size());
  vorn::WaypointWalk::s_fitness = saved;
}

} // namespace
