// The player's cycle: its player class, the fitness log, the tree run, the gait's joint speeds.
#include "AgentStart.hh"

#include "AgentModel/AgentModel.hh"
#include "BodyPart/BodyPart.hh"
#include "Clock/Clock.hh"
#include "Conf/Conf.hh"
#include "FitnessFactory/FitnessFactory.hh"
#include "GaitGenerator/GaitGenerator.hh"
#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"
#include "PCSelector/PCSelector.hh"
#include "Shape/Labels.hh"
#include "WorldModel/WorldModel.hh"
#include "support/ConfText.hh"
#include "support/Perception.hh"
#include "support/StandInServer.hh"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace agentstart {
namespace {

using testing::HasSubstr;

/// The server's message of a cycle: its time and play mode.
void cycle(double now, std::string const& playMode) {
  // The same time goes into both the clock part and the game state. For example, 2.02 and PlayOn
  // give "(time (now 2.02))(GS (t 2.02) (pm PlayOn))".
  std::ostringstream message;
  message << "(time (now " << now << "))(GS (t " << now << ") (pm " << playMode << "))";
  testsupport::perceive(message.str());
  // The message is perceived first and the game state updated after it, so a test that calls
  // think() or logFitness() next runs under the new play mode.
  nalt::SWorldModel::getInstance().updateGameState();
}

/// A fitness of two fixed values.
class Fixed : public vorn::Fitness {
public:
  explicit Fixed(std::string const& id) : Fitness(id) {}
  Values getFitness() override {
    Values values(2);
    // The second value has more digits than the log shows: the tests expect "-1.5 2.123", which
    // pins the shortening as well as the order and the single space between values.
    values << -1.5, 2.1234567;
    return values;
  }
};

/// A gait whose every request gives the same joint speeds.
class FixedGait : public vorn::GaitGenerator {
public:
  explicit FixedGait(std::string const& id) : GaitGenerator(id) {
    // Zeroing comes first, so every joint not set below asks for speed 0; the test reads RARM4 as
    // such a joint. Of the three speeds set, 0.3 lies above the joint limit of about 0.123, -0.5
    // below its negative, and 0.1 inside the range, one for each outcome of the clamping.
    d_jointVelocities.setZero();
    d_jointVelocities[0] = 0.3;
    d_jointVelocities[1] = -0.5;
    d_jointVelocities[2] = 0.1;
  }
  // The parameters are ignored and the speeds stay as the constructor set them; a request only
  // stamps the gait with the current clock time.
  void generate(vorn::GaitParams const*) override { d_lastTime = nalt::SClock::getInstance().getTime(); }
};

/// A tree that beams before the kick-off and otherwise walks through the gait.
std::string const beamOrGait =
    "<slot index=\"0-0\"><behavior refid=\"beamto\"/><behavior refid=\"stand\"/></slot>";
// BeamTo has an entry for shirt 3 with either value of wegetkickoff, so a beam position is
// configured whichever team kicks off. The walk is reached through stand, a Dummy whose only child
// is the gait behaviour.
std::string const beamOrGaitBehaviors =
    "<behavior id=\"beamto\" type=\"BeamTo\"><param>"
    "<where unum=\"3\" wegetkickoff=\"1\" x=\"-1\" y=\"2\" z=\"0\"/>"
    "<where unum=\"3\" wegetkickoff=\"0\" x=\"-1\" y=\"2\" z=\"0\"/></param>"
    "<slot index=\"0-0\"><behavior refid=\"beam\"/></slot></behavior>"
    "<behavior id=\"beam\" type=\"Beam\"/>"
    "<behavior id=\"stand\" type=\"Dummy\"><slot index=\"0-0\"><behavior refid=\"gait\"/></slot></behavior>"
    "<behavior id=\"gait\" type=\"GaitGeneratorBehavior\"/>";

// Starts an agent on the small beam-or-gait tree, so that a test chooses the branch merely by the
// play mode it passes to cycle(). A test that needs another tree calls prepare() and init()
// itself.
class Think : public AgentStart {
protected:
  /// The agent of shirt number 3 after init, with the tree above and, when asked, a running debugger.
  void start(bool debugger = false, std::string const& more = "") {
    // The configuration text must be in place before init() runs, so anything a test wants in it
    // goes through the second argument.
    prepare(playerConf(11, more, beamOrGait, beamOrGaitBehaviors), debugger);
    init();
  }
};

TEST_F(Think, PlayerClassOfTheSelectorAndAMissingOneReportedFixedPort) {
  start();
  agent().getPlayerClass();
  ASSERT_TRUE(agent().getCurrentPlayerClass());
  EXPECT_EQ(3u, agent().getCurrentPlayerClass()->getIndex());

  // No class has index 12. Each call reports that anew, hence two equal lines, and the class found
  // before stays current, so the agent still has class 3 afterwards.
  nalt::SPCSelector::getInstance().setPlayerClass(12);
  testing::internal::CaptureStderr();
  agent().getPlayerClass();
  agent().getPlayerClass();
  EXPECT_EQ("No PlayerClass found for pcIdx: 12\nNo PlayerClass found for pcIdx: 12\n",
            testing::internal::GetCapturedStderr());
  EXPECT_EQ(3u, agent().getCurrentPlayerClass()->getIndex());
}

TEST_F(Think, FitnessLoggedInPlayOnAndTheOwnKickOffFixedPort) {
  // The collector listens before the agent starts, so the port is already open for the agent's
  // data link.
  testsupport::StandInServer collector(15124);
  start(false, "<fitness id=\"f\" type=\"BallDistFitness\"/>");
  vorn::FitnessFactory& factory = vorn::SFitnessFactory::getInstance();
  // The creator is registered under the type name used in the configuration, and before
  // createFitness(), which builds the configured fitness through it.
  factory.registerCreator("BallDistFitness", &vorn::createFitness<Fixed>);
  factory.createFitness();

  struct Case {
    std::string playMode;
    bool logged;
  } const cases[] = {
      {"BeforeKickOff", false}, {"KickOff_Left", true}, {"KickOff_Right", false},
      {"PlayOn", true},         {"Goal_Left", false},   {"free_kick_left", false},
  };
  double now = 1;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.playMode);
    // Each case is a cycle of its own, 0.02 later than the last: 1.02 for BeforeKickOff, 1.04 for
    // KickOff_Left and so on.
    cycle(now += 0.02, c.playMode);
    testing::internal::CaptureStdout();
    agent().logFitness();
    EXPECT_EQ(c.logged ? "-1.5 2.123\n" : "", testing::internal::GetCapturedStdout());
  }
  // Two of the six cases log, KickOff_Left and PlayOn, so the collector gets frames 0 and 1. A
  // frame carries the text without the line end that the console gets.
  EXPECT_EQ("-1.5 2.123", collector.receivedFrame(0));
  EXPECT_EQ("-1.5 2.123", collector.receivedFrame(1));

  // Without a collector the line still goes to the console.
  collector.close();
  // Logging twice matters here: a connection may still take the first write after its peer has
  // closed, and the failure may show only at the second. Both calls must print their line all the
  // same.
  cycle(now += 0.02, "PlayOn");
  testing::internal::CaptureStdout();
  agent().logFitness();
  agent().logFitness();
  EXPECT_EQ("-1.5 2.123\n-1.5 2.123\n", testing::internal::GetCapturedStdout());
}

TEST_F(Think, GaitSpeedsClampedIntoTheJointsAndActionsFixedPort) {
  start();
  vorn::GaitGeneratorFactory& gaits = vorn::SGaitGeneratorFactory::getInstance();
  gaits.registerCreator("fixed", &vorn::createGaitGenerator<FixedGait>);
  std::string conf = playerConf(11);
  std::string const shipped = "<gaitgenerator type=\"iklocus\" id=\"ik\"/>";
  // If the generator's text were not in the configuration, find() would give npos and replace()
  // would throw, so the test cannot go on unnoticed with the ordinary gait.
  conf.replace(conf.find(shipped), shipped.size(), "<gaitgenerator type=\"fixed\" id=\"f\"/>");
  testsupport::useConf(conf);
  // The generators are created once more after start(), now from the changed configuration, which
  // is why the creator and the new text both have to be set before this call.
  gaits.createGaitGenerator();
  nalt::AgentModel& body = nalt::SAgentModel::getInstance();

  // Before the kick-off the tree beams: the gait is not asked, and no joint is told anything.
  cycle(2.0, "BeforeKickOff");
  agent().think();
  EXPECT_EQ(0.0, body.getJoint(nalt::Types::HEAD1)->d_speed);
  // The command time is compared with the time of this very cycle: had the gait branch run, it
  // would be 2.0, as the check after PlayOn shows.
  EXPECT_NE(2.0, body.getJointCommandTime());

  cycle(2.02, "PlayOn");
  agent().think();
  double const limit = vorn::VornAgent::s_maxJointSpeed;
  EXPECT_EQ(0.12279089419480906, limit);
  // Entries 0, 1 and 2 of the gait's speeds belong to HEAD1, HEAD2 and LLEG1. So 0.3 becomes the
  // limit, -0.5 the negative limit, and 0.1 passes unchanged; the comparisons are exact, without
  // tolerance.
  EXPECT_EQ(limit, body.getJoint(nalt::Types::HEAD1)->d_speed);
  EXPECT_EQ(-limit, body.getJoint(nalt::Types::HEAD2)->d_speed);
  EXPECT_EQ(0.1, body.getJoint(nalt::Types::LLEG1)->d_speed);
  EXPECT_EQ(0.0, body.getJoint(nalt::Types::RARM4)->d_speed);
  EXPECT_EQ(nalt::SClock::getInstance().getTime(), body.getJointCommandTime());
}

TEST_F(Think, NamesOfTheSuccessfulBehavioursDrawnAndNeverHeapedUpFixedPort) {
  start(true);
  cycle(2.0, "BeforeKickOff");
  agent().think();
  // The debugger's shapes pile up over the cycles, so the second cycle's annotation is found at
  // index 1, not in place of the first.
  auto annotations = debugger().shapesOf<nalt::AgentAnnotation>();
  ASSERT_EQ(1u, annotations.size());
  EXPECT_EQ("AgentAnnotation", annotations[0]->getName());
  // Primitive behaviours and containers are left out.
  EXPECT_EQ("beamto ", annotations[0]->getText());
  EXPECT_EQ(3u, annotations[0]->getUnum());
  EXPECT_TRUE(agent().getGatherer().getIds().empty());

  cycle(2.02, "PlayOn");
  agent().think();
  annotations = debugger().shapesOf<nalt::AgentAnnotation>();
  ASSERT_EQ(2u, annotations.size());
  // In play the successful path is stand and gait, and neither is named, yet an annotation with
  // empty text is still drawn.
  EXPECT_EQ("", annotations[1]->getText());
  EXPECT_TRUE(agent().getGatherer().getIds().empty());
}

TEST_F(Think, AFailingWinIsReportedAndResetFixedPort) {
  // Nothing but the beam below win: after the kick-off no child is capable.
  prepare(playerConf(11, "", "<slot index=\"0-0\"><behavior refid=\"beamto\"/></slot>", beamOrGaitBehaviors));
  // Both calls run in the same cycle and both report: a failed win leaves nothing behind that
  // would silence or change the next attempt. The time in the text is the cycle's 3.5.
  init();
  cycle(3.5, "PlayOn");
  testing::internal::CaptureStdout();
  agent().think();
  agent().think();
  EXPECT_EQ("Win failed at 3.5!\nWin failed at 3.5!\n", testing::internal::GetCapturedStdout());
}

} // namespace
} // namespace agentstart
