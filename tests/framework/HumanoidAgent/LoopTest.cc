#include "AgentFixture.hh"

#include "Localizer/Localizer.hh"
#include "NaltException/NaltException.hh"
#include "Singleton/Singleton.hh"

#include <gmock/gmock.h>
#include <stdexcept>

namespace agenttest {
namespace {

using nalt::HumanoidAgent;
using nalt::NaltException;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using wexo::TimeVal;

TEST_F(AgentTest, ErrorsOfACycleAreReportedAndTheLoopGoesOn) {
  TestAgent& agent = makeAgent();
  agent.d_onThink = [&agent] {
    switch (agent.d_thinkIterations.size()) {
    case 1:
      throw std::runtime_error("no goal");
    case 2:
      throw new NaltException("no joint");
    case 3:
      throw 3;
    }
  };
  std::vector<std::string> messages = game("(unum 7) ", 3 + 53);
  // The second iteration gets text the parser rejects; the next messages are read as usual.
  messages.at(3 + 1) = "(time (now 1))b";
  script(messages);
  stopAfter(53);
  run();

  EXPECT_EQ(53, agent.d_iterations);
  EXPECT_THAT(agent.d_thinkIterations, ElementsAre(51, 52, 53));
  EXPECT_THAT(d_err, HasSubstr("(HumanoidAgent::run) Error caught from comm update!\n"
                               "parser error, unknown parser or lexer error (current char: 'b')\n"
                               " at character #14 with context: (len=15) (time (now 1))b\n"));
  EXPECT_THAT(d_err, HasSubstr("(HumanoidAgent::run) Error caught from think: no goal\n"));
  EXPECT_THAT(d_err, HasSubstr("(HumanoidAgent::run) Error caught from think!\nno joint\n"));
  // Nothing to tell of an exception that is not one.
  EXPECT_THAT(d_err, EndsWith("(HumanoidAgent::run) Error caught from think!\n"));
}

TEST_F(AgentTest, ErrorsOutsideTheGuardedStepsEndRunWithTheirText) {
  struct Case {
    char const* what;
    std::function<void()> onThinkStart;
    bool installLocalizer;
    std::string error;
  } cases[] = {
      // Handlers of the think-start signal stand for a model update that fails.
      {"parser-style error", [] { throw new NaltException("lost the ball"); }, true, "lost the ball\n"},
      {"runtime error", [] { throw std::runtime_error("no body"); }, true, "no body"},
      {"init without a localiser", [] {}, false, "must be initialized before use"},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    nalt::Singleton<nalt::Localizer>::destroy();
    testsupport::StandInServer server;
    TestAgent agent("TeamA", "", "127.0.0.1", server.port(), 0);
    agent.d_installLocalizer = c.installLocalizer;
    std::vector<std::string> messages = game("(unum 7) ", 4);
    script(server, messages);
    sigc::connection throwing = HumanoidAgent::think_start_signal.connect(c.onThinkStart);
    testing::internal::CaptureStdout();
    std::string error = errorOf([&agent] { agent.run(); });
    testing::internal::GetCapturedStdout();
    throwing.disconnect();
    EXPECT_THAT(error, HasSubstr(c.error));
  }
}

TEST_F(AgentTest, AClosedConnectionEndsTheRun) {
  // The server closes the connection after the script instead of answering the 60th frame: the
  // loop does not go on without a server, the run ends with the error at once.
  TestAgent& agent = makeAgent();
  script(game("(unum 7) ", 3 + 56));
  EXPECT_EQ("connection died", errorOf([this] { run(); }));
  EXPECT_EQ(56, agent.d_iterations);
}

TEST_F(AgentTest, PausesForWhatIsLeftOfTheMinimumThinkTime) {
  struct Case {
    unsigned minThinkTime;
    TimeVal start;
    TimeVal end;
    unsigned pause;
  } cases[] = {
      {20000, {10, 0}, {10, 5000}, 15000},
      {20000, {10, 998000}, {11, 3000}, 15000},
      {20000, {10, 0}, {10, 20000}, 0},
      {20000, {10, 0}, {10, 25000}, 0},
      {0, {10, 0}, {10, 5000}, 0},
      {0, {10, 5000}, {10, 0}, 0},
      // A clock set back never stretches the pause beyond the minimum.
      {20000, {10, 5000}, {10, 2000}, 20000},
      {20000, {10, 0}, {9, 0}, 20000},
  };
  for (auto const& c : cases)
    EXPECT_EQ(c.pause, HumanoidAgent::pauseFor(c.minThinkTime, c.start, c.end))
        << c.minThinkTime << " " << c.start << " " << c.end;
}

TEST_F(AgentTest, LoopSleepsAfterEachIterationAndStopsAfterThePauseOfTheLastOne) {
  TestAgent& agent = makeAgent(0, shippedConfWith("<minthinktime>20000</minthinktime>"));
  long micros = 100L * 1000000L;
  agent.setTimeSource([&micros] { return TimeVal(micros / 1000000L, micros % 1000000L); });
  std::vector<unsigned> pauses;
  agent.setSleep([&pauses](unsigned pause) { pauses.push_back(pause); });
  // Each iteration takes 5 ms, except the tenth, over which the clock is set back by 3 ms.
  sigc::connection ticking = HumanoidAgent::think_end_signal.connect(
      [&agent, &micros] { micros += agent.d_iterations == 10 ? -3000 : 5000; });
  agent.d_onThink = [] { HumanoidAgent::s_die = true; };
  script(game("(unum 7) ", 3 + 51));
  run();
  ticking.disconnect();

  EXPECT_EQ(20000u, agent.getMinThinkTime());
  EXPECT_EQ(51, agent.d_iterations);
  ASSERT_EQ(51u, pauses.size());
  EXPECT_EQ(20000u, pauses[9]);
  pauses.erase(pauses.begin() + 9);
  EXPECT_THAT(pauses, Each(15000u));
}

} // namespace
} // namespace agenttest
