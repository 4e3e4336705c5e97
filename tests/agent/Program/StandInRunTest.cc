// The program against the framework's stand-in server, end to end, in this process. The player's
// start-up connects the data link to the collector's fixed port on this machine, so these tests hold
// the fixed-port lock (their names end in FixedPort).
#include "Conf/Conf.hh"
#include "HumanoidAgent/HumanoidAgent.hh"
#include "support/ProgramRun.hh"
#include "support/StandInServer.hh"
#include "support/TestData.hh"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sigc++/connection.h>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using testing::StartsWith;
using testsupport::ProgramRun;
using testsupport::StandInServer;

/// The first `count` messages of a recorded game before kick-off (player 1 of the left team,
/// beamed to (-10, 0)), the server assigning shirt number 7.
std::vector<std::string> game(std::size_t count) {
  using testsupport::dataPath;
  using testsupport::readLines;
  std::vector<std::string> messages =
      readLines(dataPath("samples/a0-teamA-unum1-first-2-messages-before-and-after-init.txt"));
  for (auto const& line :
       readLines(dataPath("samples/a-teamA-unum1-beforekickoff-beam-m10-0-headsweep-300.txt")))
    messages.push_back(line);
  std::string& afterInit = messages.at(2);
  afterInit.replace(afterInit.find("(unum 1)"), 8, "(unum 7)");
  messages.resize(count);
  return messages;
}

/// The server answers each frame of the player with the next message, then hangs up.
void script(StandInServer& server, std::vector<std::string> const& messages) {
  for (std::size_t i = 0; i < messages.size(); ++i) {
    server.awaitFrames(i + 1);
    server.sendFrame(messages[i]);
  }
  server.awaitFrames(messages.size() + 1);
  server.hangUp();
}

class StandInRun : public testing::Test {
protected:
  void TearDown() override {
    d_stop.disconnect();
    testsupport::resetProcess();
  }

  /// Ends the run after the given number of loop iterations.
  void stopAfter(int iterations) {
    d_stop = nalt::HumanoidAgent::think_end_signal.connect([this, iterations] {
      if (++d_iterations >= iterations)
        nalt::HumanoidAgent::s_die = true;
    });
  }

  std::vector<std::string> args(std::string const& conf) const {
    return {"-h", "127.0.0.1", "-p", std::to_string(d_server.port()), "-t", "TeamA", "-c", conf};
  }

  StandInServer d_server;
  int d_iterations = 0;
  sigc::connection d_stop;
};

TEST_F(StandInRun, HandshakeStartUpAndCyclesWithTheShippedConfigurationFixedPort) {
  script(d_server, game(3 + 60));
  stopAfter(60);
  ProgramRun run(args(nalt::Conf::builtinFile()));
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_THAT(run.out, StartsWith("unum: 7\n"));
  // No collector listens: reported, and the player plays on.
  EXPECT_THAT(run.out, HasSubstr("Error connecting AgentDataComm: Connection refused\n"));
  EXPECT_THAT(run.out, HasSubstr("Found kick: kick forward-right\n"));
  EXPECT_THAT(run.err, testing::Not(HasSubstr("Error caught")));
  EXPECT_EQ("(init (unum 0) (teamname TeamA))(syn)", d_server.receivedFrame(2));
  // The player thinks from the 51st cycle on; before the kick-off its tree beams it to its place
  // while the gait stands and the head looks round.
  EXPECT_EQ("(syn)", d_server.receivedFrame(2 + 51));
  EXPECT_THAT(d_server.receivedFrame(2 + 52), StartsWith("(beam -4 3.5 0) (he1 "));
  EXPECT_THAT(d_server.receivedFrame(2 + 52), HasSubstr(" (lle1 "));
  EXPECT_EQ(3u + 60u, d_server.receivedFrameCount());
}

TEST_F(StandInRun, TheKickTrialsTreeBuildsTheShippedKicksAndCyclesFixedPort) {
  script(d_server, game(3 + 60));
  stopAfter(60);
  std::string conf = nalt::Conf::builtinFile();
  conf = conf.substr(0, conf.rfind('/')) + "/trials/kick.xml";
  ProgramRun run(args(conf));
  // The key-frame kicks, their joint movers and the gait's kick table all load into a team tree.
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Found kick: kick forward-left\nFound kick: kick forward-right\n"));
  EXPECT_THAT(run.err, testing::Not(HasSubstr("Error caught")));
  EXPECT_EQ(3u + 60u, d_server.receivedFrameCount());
}

TEST_F(StandInRun, FewerPlayerClassesThanPlayersEndTheStartUpFixedPort) {
  script(d_server, game(3 + 5));
  ProgramRun run(args(testsupport::dataPath("program/ten-classes.xml")));
  EXPECT_EQ(1, run.status);
  EXPECT_THAT(run.out, HasSubstr("\n10 11\n"));
  EXPECT_THAT(run.err,
              HasSubstr("vornagent: Number of Player Classes loaded less than number of players.\n"));
}

} // namespace
