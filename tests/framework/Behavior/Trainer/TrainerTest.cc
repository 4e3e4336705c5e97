#include "Behavior/Trainer/Trainer.hh"
#include "AgentModel/AgentModel.hh"
#include "Behavior/PrimitiveBehavior.hh"
#include "HumanoidAgent/HumanoidAgent.hh"
#include "SocketComm/TrainerSocketComm.hh"
#include "support/TrainerFixture.hh"

#include <cmath>
#include <cstdlib>
#include <gmock/gmock.h>
#include <stdexcept>
#include <string>
#include <vector>

using Eigen::Vector3d;
using nalt::rf;
using nalt::Trainer;
using nalt::Types;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

/// Cycles are 1/64 s apart, a step every float holds exactly, so the trainer's single-precision
/// time gates fall on known cycles: a second is 64 cycles.
double timeOf(std::size_t cycle) {
  return 100 + cycle / 64.0;
}

/// A trainer that notes the cycles at which its hooks are called, and may end a run early.
class LoggingTrainer : public Trainer {
public:
  LoggingTrainer(std::string const& id, std::string const& behaviorTreeId) : Trainer(id, behaviorTreeId) {}

  void onRunStart() override { d_starts.push_back(*d_cycle); }
  void onRunEnd() override { d_ends.push_back(*d_cycle); }
  void onStep() override {
    ++d_steps;
    if (d_endAfter >= 0 && *d_cycle - d_starts.back() == static_cast<std::size_t>(d_endAfter))
      d_runDone = true;
  }

  std::size_t const* d_cycle = nullptr;
  std::vector<std::size_t> d_starts;
  std::vector<std::size_t> d_ends;
  int d_steps = 0;
  /// Cycles into a run after which it sets d_runDone; -1: never.
  int d_endAfter = -1;
};

/// The behaviour under training: succeeds and counts its runs.
class Trained : public nalt::PrimitiveBehavior {
public:
  Trained() : PrimitiveBehavior("Trained", "trained") {}
  bool run() override {
    ++d_runs;
    return true;
  }
  int d_runs = 0;
};

class TrainerTest : public testsupport::TrainerFixture {
protected:
  rf<LoggingTrainer> makeLogging(std::string const& id) {
    rf<LoggingTrainer> trainer = make<LoggingTrainer>(id);
    trainer->d_cycle = &d_cycle;
    d_trained = new Trained();
    trainer->addToSlot(d_trained, 0, 0);
    return trainer;
  }

  /// Runs cycles until the agent is stopped or `cycles` have passed; notes the cycles that reset,
  /// the cycles whose achieveGoal failed and what the trainer wrote on standard output.
  void runFor(Trainer& trainer, std::size_t cycles) {
    testing::internal::CaptureStdout();
    for (d_cycle = 0; d_cycle < cycles && !nalt::HumanoidAgent::s_die; ++d_cycle) {
      if (!cycle(trainer, timeOf(d_cycle)))
        d_failed.push_back(d_cycle);
      if (trainer.d_state == Trainer::RESET)
        d_resets.push_back(d_cycle);
    }
    d_out = testing::internal::GetCapturedStdout();
  }

  /// The frames the monitor got, in order.
  std::vector<std::string> monitorFrames(std::size_t count) {
    std::vector<std::string> frames;
    for (std::size_t i = 0; i < count; ++i)
      frames.push_back(d_monitor.receivedFrame(i));
    return frames;
  }

  /// Made with the first trainer (a behaviour needs the configuration).
  rf<Trained> d_trained;
  std::size_t d_cycle = 0;
  std::vector<std::size_t> d_resets;
  std::vector<std::size_t> d_failed;
  std::string d_out;
};

TEST_F(TrainerTest, MakesItsRunsThenStopsTheAgent) {
  // runTime= 1 runs = 2: a run starts every 5 s, the first 2 s after the first reset.
  rf<LoggingTrainer> trainer = makeLogging("tworuns");
  runFor(*trainer, 2000);

  ASSERT_TRUE(nalt::HumanoidAgent::s_die);
  EXPECT_EQ(640u, d_cycle - 1) << "stopped at the third reset";
  EXPECT_EQ("resetting!\nresetting!\nresetting!\n", d_out);
  EXPECT_EQ((std::vector<std::size_t>{0, 320, 640}), d_resets);
  EXPECT_EQ((std::vector<std::size_t>{128, 448}), trainer->d_starts);
  EXPECT_EQ((std::vector<std::size_t>{192, 512}), trainer->d_ends);
  EXPECT_EQ(2 * 64, trainer->d_steps);
  EXPECT_EQ(2 * 64, d_trained->d_runs);
  EXPECT_TRUE(d_failed.empty());
  EXPECT_EQ(3, trainer->d_runCount);

  // Each cycle's commands leave at the next update; the third reset's never do.
  std::vector<std::string> const run = {
      "(playMode BeforeKickOff)(time 0)",
      "(ball (pos 0 0 0.4) (vel 0 0 0))(playMode PlayOn)",
      "(playMode GameOver)",
  };
  std::vector<std::string> expected = run;
  expected.insert(expected.end(), run.begin(), run.end());
  EXPECT_EQ(expected, monitorFrames(6));
  EXPECT_EQ(6u, d_monitor.receivedFrameCount());

  // Beamed in the cycle after the reset and all through the settling, never in a run; every joint
  // relaxes outside the runs.
  for (std::size_t c : {1u, 3u, 127u, 321u, 447u})
    EXPECT_THAT(commandsOf(c), StartsWith("(beam -1 0 0)")) << c;
  for (std::size_t c : {0u, 2u, 128u, 191u, 192u, 300u})
    EXPECT_THAT(commandsOf(c), Not(HasSubstr("beam"))) << c;
  EXPECT_EQ(2u * (1 + 125), localizer().d_beams.size());
  EXPECT_EQ(Vector3d(-1, 0, 0), localizer().d_beams.front());
}

TEST_F(TrainerTest, WithoutSettingsRunsEveryFourteenSecondsForEver) {
  rf<LoggingTrainer> trainer = makeLogging("plain");
  runFor(*trainer, 64 * 30);

  EXPECT_FALSE(nalt::HumanoidAgent::s_die);
  EXPECT_EQ((std::vector<std::size_t>{0, 14 * 64, 28 * 64}), d_resets);
  EXPECT_EQ((std::vector<std::size_t>{2 * 64, 16 * 64}), trainer->d_starts);
  EXPECT_EQ((std::vector<std::size_t>{12 * 64, 26 * 64}), trainer->d_ends);
  EXPECT_EQ("(ball (pos 0 0 0.4) (vel 0 0 0))(playMode PlayOn)", d_monitor.receivedFrame(1));
  EXPECT_THAT(commandsOf(1), StartsWith("(beam -1 0 0)"));
}

TEST_F(TrainerTest, ARunEndedEarlyStillKeepsThePeriod) {
  rf<LoggingTrainer> trainer = makeLogging("plain");
  // Two seconds into each run.
  trainer->d_endAfter = 2 * 64;
  runFor(*trainer, 64 * 20);

  EXPECT_EQ((std::vector<std::size_t>{2 * 64, 16 * 64}), trainer->d_starts);
  // Set in the run's cycle at 2 s, seen by the next update.
  EXPECT_EQ((std::vector<std::size_t>{4 * 64 + 1, 18 * 64 + 1}), trainer->d_ends);
  EXPECT_EQ((std::vector<std::size_t>{0, 14 * 64}), d_resets);
}

TEST_F(TrainerTest, BeamsWhereTheServerPutsThePlayerAndPlacesTheBallAsConfigured) {
  rf<LoggingTrainer> trainer = makeLogging("offside");
  runFor(*trainer, 4);

  // x past the halfway line and y past the side line are clamped; the localiser hears the same.
  EXPECT_THAT(commandsOf(1), StartsWith("(beam 0 10 45)"));
  EXPECT_THAT(commandsOf(3), StartsWith("(beam 0 10 45)"));
  EXPECT_EQ((std::vector<Vector3d>{Vector3d(0, 10, 45), Vector3d(0, 10, 45)}), localizer().d_beams);
  EXPECT_EQ("(ball (pos 1 -2 0.042) (vel 0.123457 0 0))(playMode KickIn_Left)", d_monitor.receivedFrame(1));
}

TEST_F(TrainerTest, JointsRelaxTowardZeroOutsideTheRuns) {
  nalt::SAgentModel::getInstance().getJoint(Types::HEAD1)->setAngle(0.5, 0.01);
  nalt::SAgentModel::getInstance().getJoint(Types::LLEG4)->setAngle(-1, 0.01);
  rf<LoggingTrainer> trainer = makeLogging("plain");
  runFor(*trainer, 2);
  // The reset moves nothing; then -0.1 of the angle per cycle, sent in radians per second.
  EXPECT_THAT(commandsOf(0), HasSubstr("(he1 0)"));
  EXPECT_THAT(commandsOf(1), HasSubstr("(he1 -2.5)"));
  EXPECT_THAT(commandsOf(1), HasSubstr("(lle4 5)"));
}

TEST_F(TrainerTest, EachResetDrawsNineStartValuesInTurn) {
  rf<LoggingTrainer> trainer = makeLogging("plain");
  trainer->d_ballStartPosMin = Vector3d(-1, -2, 0);
  trainer->d_ballStartPosMax = Vector3d(1, 2, 1);
  trainer->d_ballStartVelMin = Vector3d(0, 0, 0);
  trainer->d_ballStartVelMax = Vector3d(3, 4, 5);
  // The angle's range is a point: its draw is made all the same.
  trainer->d_agentStartPosMin = Vector3d(-10, -5, 30);
  trainer->d_agentStartPosMax = Vector3d(-2, 5, 30);

  std::srand(7);
  double r[10];
  for (double& value : r)
    value = std::rand() / 2147483648.0;
  std::srand(7);
  runFor(*trainer, 2);

  EXPECT_EQ(Vector3d(-1 + 2 * r[0], -2 + 4 * r[3], r[6]), trainer->d_ballStartPos);
  EXPECT_EQ(Vector3d(3 * r[1], 4 * r[4], 5 * r[7]), trainer->d_ballStartVel);
  EXPECT_EQ(Vector3d(-10 + 8 * r[2], -5 + 10 * r[5], 30), trainer->d_agentStartPos);
  EXPECT_EQ(r[9], std::rand() / 2147483648.0);
}

TEST_F(TrainerTest, SettingsText) {
  struct Case {
    char const* text;
    double runTime;
    int runs;
    Vector3d ballMin, ballMax;
    Types::PlayMode playMode;
  } const cases[] = {
      {"", 10, -1, {0, 0, 0.4}, {0, 0, 0.4}, Types::PLAY_ON},
      {"runTime= 5", 5, -1, {0, 0, 0.4}, {0, 0, 0.4}, Types::PLAY_ON},
      {"runTime = 5", 5, -1, {0, 0, 0.4}, {0, 0, 0.4}, Types::PLAY_ON},
      {"ballStartPos = -1 -1 0.4 , 1 1 0.4 runTime = 20 runs = 30 playMode = PlayOn",
       20,
       30,
       {-1, -1, 0.4},
       {1, 1, 0.4},
       Types::PLAY_ON},
      {"\n  playMode =KickOff_Right\n  ballStartPos= 1 2 3;4 5 6 ",
       10,
       -1,
       {1, 2, 3},
       {4, 5, 6},
       Types::KICKOFF_RIGHT},
      // Reading ends at the first entry it cannot read; what came before holds.
      {"runs = 3 runTime = x ballStartPos = 1 1 1 , 2 2 2", 10, 3, {0, 0, 0.4}, {0, 0, 0.4}, Types::PLAY_ON},
      {"runs = 3 ballStartPos = 1 1 1 , 2 2 runTime = 4", 10, 3, {0, 0, 0.4}, {0, 0, 0.4}, Types::PLAY_ON},
      {"runs : 3 runTime = 4", 10, -1, {0, 0, 0.4}, {0, 0, 0.4}, Types::PLAY_ON},
      {"runTime=4", 10, -1, {0, 0, 0.4}, {0, 0, 0.4}, Types::PLAY_ON},
      // An unknown key takes no value: the value is read as the next key.
      {"runs = 3 speed = 4 runTime = 7", 10, 3, {0, 0, 0.4}, {0, 0, 0.4}, Types::PLAY_ON},
      {"runs = 99999999999 runTime = 7", 10, -1, {0, 0, 0.4}, {0, 0, 0.4}, Types::PLAY_ON},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.text);
    testsupport::StandInServer monitor;
    nalt::TrainerSocketComm::port = monitor.port();
    rf<Trainer> trainer = make<Trainer>("plain");
    trainer->applySettings(c.text);
    EXPECT_EQ(c.runTime, trainer->d_runTime);
    EXPECT_EQ(c.runs, trainer->d_runs);
    EXPECT_EQ(c.ballMin, trainer->d_ballStartPosMin);
    EXPECT_EQ(c.ballMax, trainer->d_ballStartPosMax);
    EXPECT_EQ(c.playMode, trainer->d_playMode);
  }
}

TEST_F(TrainerTest, APlayModeTheServerDoesNotKnowIsReportedAndSentEmpty) {
  rf<LoggingTrainer> trainer = makeLogging("plain");
  testing::internal::CaptureStderr();
  trainer->applySettings("playMode = Halftime");
  EXPECT_EQ(
      "(Trainer) plain: unknown play mode 'Halftime' in the settings; the runs send an empty play mode\n",
      testing::internal::GetCapturedStderr());
  runFor(*trainer, 4);
  EXPECT_EQ("(ball (pos 0 0 0.4) (vel 0 0 0))(playMode )", d_monitor.receivedFrame(1));
}

TEST_F(TrainerTest, NoMonitorToConnectToIsAnError) {
  nalt::TrainerSocketComm::port = testsupport::StandInServer::refusingPort();
  EXPECT_THROW(make<Trainer>("plain"), std::runtime_error);
}

} // namespace
