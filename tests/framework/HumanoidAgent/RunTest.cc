#include "AgentFixture.hh"

#include "AgentModel/AgentModel.hh"
#include "Cerebellum/Action.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Localizer/Localizer.hh"
#include "ObjectInfo/ObjectInfo.hh"
#include "Singleton/Singleton.hh"
#include "SocketComm/AgentSocketComm.hh"

#include <gmock/gmock.h>
#include <stdexcept>

namespace agenttest {
namespace {

using nalt::HumanoidAgent;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST_F(AgentTest, RegistersThinksFromThe51stCycleAndSendsWhatItQueued) {
  TestAgent& agent = makeAgent();
  agent.d_onThink = [&agent] {
    // The iteration is recorded before this handler runs, so size 2 means the second think, in
    // iteration 52. The first think queues the commands, and the second exists so that one more
    // frame carries them out.
    if (agent.d_thinkIterations.size() == 2) {
      HumanoidAgent::s_die = true;
      return;
    }
    nalt::Cerebellum& cerebellum = nalt::SCerebellum::getInstance();
    cerebellum.addAction(new nalt::SayAction("hello"));
    cerebellum.addAction(new nalt::MoveJointAction(nalt::Types::LARM1, 0.1));
    cerebellum.outputCommands(nalt::SAgentSocketComm::getInstance());
  };
  // Counts loop iterations independently of think: the expected 52 shows that the end signal also
  // fires in the 50 iterations that do not think.
  int ends = 0;
  sigc::connection counting = HumanoidAgent::think_end_signal.connect([&ends] { ++ends; });
  // Three messages in the handshake, then one per loop iteration.
  script(game("(unum 7) ", 3 + 52));
  run();
  // The signal is static and the handler refers to a local counter, so it must be detached before
  // the test returns.
  counting.disconnect();

  EXPECT_EQ("unum: 7\n", d_out);
  EXPECT_THAT(d_err, Not(HasSubstr("Error caught")));
  EXPECT_EQ(7u, nalt::SAgentModel::getInstance().getUnum());

  EXPECT_EQ("(scene rsg/agent/nao/nao.rsg)(syn)", d_server.receivedFrame(0));
  EXPECT_EQ("(syn)", d_server.receivedFrame(1));
  EXPECT_EQ("(init (unum 0) (teamname TeamA))(syn)", d_server.receivedFrame(2));

  EXPECT_EQ(52, agent.d_iterations);
  EXPECT_EQ(52, ends);
  EXPECT_THAT(agent.d_thinkIterations, ElementsAre(51, 52));
  // The 51st iteration sent before it thought; what it queued leaves with the next frame.
  EXPECT_EQ("(syn)", d_server.receivedFrame(2 + 51));
  // The 0.1 asked of LARM1 leaves as lae1 5, that is 0.1 / 0.02 s per cycle; joints without an
  // action are sent with speed 0. The say text follows the joints although it was queued first.
  EXPECT_EQ(" (he1 0) (he2 0)"
            " (lle1 0) (lle3 0) (lle2 0) (lle4 0) (lle5 0) (lle6 0)"
            " (rle1 0) (rle3 0) (rle2 0) (rle4 0) (rle5 0) (rle6 0)"
            " (lae1 5) (lae2 0) (lae3 0) (lae4 0)"
            " (rae1 0) (rae2 0) (rae3 0) (rae4 0)"
            "(say hello)(syn)",
            d_server.receivedFrame(2 + 52));
  // Index 2 + 52 = 54 is the 55th frame, so nothing more is sent once the stop flag is set in
  // iteration 52.
  EXPECT_EQ(3u + 52u, d_server.receivedFrameCount());

  // The localiser took in every cycle: the player stands where it was beamed, (-10, 0).
  Eigen::Vector3d me = nalt::Singleton<nalt::Localizer>::getInstance().getMe()->getPositionGlobal(true);
  EXPECT_NEAR(-10, me.x(), 0.5);
  EXPECT_NEAR(0, me.y(), 0.5);
}

// A number from the server wins over the command line's. The printed number is what the server
// gave, 0 for none, while the model holds the one in use: with nothing assigned and 4 given, 0 is
// printed and 4 held.
TEST_F(AgentTest, ShirtNumberFromTheServerOrTheCommandLine) {
  struct Case {
    std::string unumField;
    unsigned commandLine;
    std::string printed;
    unsigned held;
  } cases[] = {
      {"(unum 7) ", 0, "unum: 7\n", 7},
      // Nothing within ten messages: the command line's number stays.
      {"", 4, "unum: 0\n", 4},
      {"(unum 3) ", 9, "unum: 3\n", 3},
      {"(unum 11) ", 0, "unum: 11\n", 11},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.unumField);
    testsupport::StandInServer server;
    TestAgent agent("TeamA", "", "127.0.0.1", server.port(), c.commandLine);
    // Replaces the real pause, so no case waits out a minimum think time.
    agent.setSleep([](unsigned) {});
    sigc::connection stop = HumanoidAgent::think_end_signal.connect([] { HumanoidAgent::s_die = true; });
    // Eleven messages cover the longest case: ten are used up looking for a number, and the
    // eleventh feeds the single loop iteration.
    std::vector<std::string> messages = game(c.unumField, 11);
    script(server, messages);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    agent.run();
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    stop.disconnect();
    EXPECT_EQ(c.printed, out);
    EXPECT_EQ(c.held, nalt::SAgentModel::getInstance().getUnum());
    // The init message goes out before the server's number is known, so it carries the command
    // line's number in every case.
    EXPECT_EQ("(init (unum " + std::to_string(c.commandLine) + ") (teamname TeamA))(syn)",
              server.receivedFrame(2));
  }
}

// A nan counts as no number at all, whereas 7.5, -3 and 1e39 are numbers out of range and are
// quoted in the error.
TEST_F(AgentTest, BadShirtNumbersStopTheAgent) {
  struct Case {
    std::string unumField;
    std::string error;
  } cases[] = {
      {"(unum 12) ", "(HumanoidAgent::run) The server assigned the shirt number 12, which is not a whole "
                     "number from 1 to 11"},
      {"(unum 7.5) ", "(HumanoidAgent::run) The server assigned the shirt number 7.5, which is not a whole "
                      "number from 1 to 11"},
      {"(unum -3) ", "(HumanoidAgent::run) The server assigned the shirt number -3, which is not a whole "
                     "number from 1 to 11"},
      // Beyond what a float holds.
      {"(unum 1e39) ", "(HumanoidAgent::run) The server assigned the shirt number 1e+39, which is not a "
                       "whole number from 1 to 11"},
      // None assigned and none given.
      {"", "(HumanoidAgent::run) No shirt number: the server assigned none and none was given"},
      {"(unum nan) ", "(HumanoidAgent::run) No shirt number: the server assigned none and none was given"},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.unumField);
    testsupport::StandInServer server;
    TestAgent agent("TeamA", "", "127.0.0.1", server.port(), 0);
    // Ten messages are enough, since run throws during the search for a number and reaches no loop
    // iteration.
    std::vector<std::string> messages = game(c.unumField, 10);
    script(server, messages);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // errorOf catches the exception, so the captures below are always released; gtest allows only
    // one capture of each stream at a time.
    EXPECT_EQ(c.error, errorOf([&agent] { agent.run(); }));
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
  }
}

TEST_F(AgentTest, InitFollowsTwoCountedMessagesOrTwoHundredExchanges) {
  makeAgent(5);
  // The clock never moves: no message counts.
  std::vector<std::string> messages(200, "(GS (t 0.00) (pm BeforeKickOff))");
  // The 200 messages above answer frames 0 to 199, so init is frame 200. This message answers it
  // with the shirt number, and the one after it serves the only loop iteration.
  messages.push_back("(time (now 3.00))(GS (unum 5) (team left))");
  messages.push_back("(time (now 3.02))");
  script(messages);
  stopAfter(1);
  run();
  EXPECT_EQ("(syn)", d_server.receivedFrame(199));
  EXPECT_EQ("(init (unum 5) (teamname TeamA))(syn)", d_server.receivedFrame(200));
  EXPECT_EQ("unum: 5\n", d_out);
  EXPECT_EQ(1, d_agent->d_iterations);
}

TEST_F(AgentTest, SceneNamesTheConfiguredRobotModel) {
  struct Case {
    std::string conf;
    std::string scene;
  } cases[] = {
      {"<conf><agentmodel rsg=\"nao/nao_hetero.rsg 1\"/></conf>", "(scene rsg/agent/nao/nao_hetero.rsg 1)"},
      {"<conf><agentmodel/></conf>", "(scene rsg/agent/nao/nao.rsg)"},
      {"<conf/>", "(scene rsg/agent/nao/nao.rsg)"},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.conf);
    testsupport::StandInServer server;
    TestAgent agent("TeamA", confFile(c.conf), "127.0.0.1", server.port(), 0);
    agent.startUp();
    // startUp only queues the scene message. Sending it directly, without the run loop, is why the
    // expected text has no (syn) at its end.
    nalt::SAgentSocketComm::getInstance().send();
    EXPECT_EQ(c.scene, server.receivedFrame(0));
  }
}

TEST_F(AgentTest, NamesThatWouldBreakAMessageAreRefusedAtStartUp) {
  // The team name goes into the init message and the robot model into the scene message as they are.
  struct Case {
    // Unchecked, the team "A)(beam 0 0 0" would close the teamname list early and put a beam list
    // into the init message. The name with a zero byte needs its explicit length 5, or the string
    // would end at "Te".
    std::string team;
    std::string rsg;
    std::string error;
  } cases[] = {
      {"Team A", "nao/nao.rsg", "team name may not hold a blank"},
      {"A)(beam 0 0 0", "nao/nao.rsg", "team name may not hold"},
      {"Te\"am", "nao/nao.rsg", "team name may not hold"},
      {"Te'am", "nao/nao.rsg", "team name may not hold"},
      {"Team\n", "nao/nao.rsg", "team name may not hold"},
      {std::string("Te\0am", 5), "nao/nao.rsg", "team name may not hold"},
      {"", "nao/nao.rsg", "team name is empty"},
      {"TeamA", "nao/nao.rsg)(syn", "robot model may not hold"},
      {"TeamA", "nao/nao_hetero.rsg  1", "followed by one blank and the robot type"},
      {"TeamA", "nao/nao_hetero.rsg 1)", "followed by one blank and the robot type"},
      {"TeamA", "nao/nao_hetero.rsg ", "followed by one blank and the robot type"},
      {"TeamA", " 1", "robot model is empty"},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.team + " / " + c.rsg);
    testsupport::StandInServer server;
    TestAgent agent(c.team, confFile("<conf><agentmodel rsg=\"" + c.rsg + "\"/></conf>"), "127.0.0.1",
                    server.port(), 0);
    EXPECT_THAT(errorOf([&agent] { agent.startUp(); }), HasSubstr(c.error));
  }
}

// The limit is inclusive: 1000000 us is taken and 1000001 is not. 3600000000 still fits a 32-bit
// unsigned, so it is the limit and not an overflow that refuses it. Text that is no number gives
// 0, and micros is not looked at for refused values.
TEST_F(AgentTest, MinimumThinkTimeAboveOneSecondIsAConfigurationError) {
  struct Case {
    std::string value;
    bool taken;
    unsigned micros;
  } cases[] = {{"1000000", true, 1000000}, {"20000", true, 20000},   {"none", true, 0},
               {"1000001", false, 0},      {"3600000000", false, 0}, {"-1", false, 0}};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.value);
    testsupport::StandInServer server;
    TestAgent agent("TeamA", shippedConfWith("<minthinktime>" + c.value + "</minthinktime>"), "127.0.0.1",
                    server.port(), 0);
    if (c.taken) {
      agent.startUp();
      EXPECT_EQ(c.micros, agent.getMinThinkTime());
    } else {
      EXPECT_THAT(errorOf([&agent] { agent.startUp(); }), HasSubstr("minthinktime"));
    }
  }
}

TEST_F(AgentTest, ConnectionFailuresAreErrors) {
  unsigned closedPort = testsupport::StandInServer::refusingPort();
  struct Case {
    unsigned port;
    std::string error;
  } cases[] = {
      {closedPort, "Connection refused"},
      {0, "(HumanoidAgent::startUp) Invalid server port: 0"},
      {65536 + 3100, "(HumanoidAgent::startUp) Invalid server port: 68636"},
  };
  for (auto const& c : cases) {
    TestAgent agent("TeamA", "", "127.0.0.1", c.port, 0);
    EXPECT_THAT(errorOf([&agent] { agent.run(); }), HasSubstr(c.error)) << c.port;
  }
}

} // namespace
} // namespace agenttest
