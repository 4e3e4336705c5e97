// The player's construction and start-up. init connects the data link to the collector's fixed port
// on this machine, so these tests hold the fixed-port lock (their names end in FixedPort).
#include "AgentStart.hh"

#include "BehaviorTree/BehaviorTree.hh"
#include "FitnessFactory/FitnessFactory.hh"
#include "Localizer/KalmanLocalizer.hh"
#include "PlayerClass/PlayerClass.hh"
#include "support/StandInServer.hh"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace agentstart {
namespace {

using testing::HasSubstr;

// Before init there is no current player class, yet the roles already exist, each shirt number
// mapped to itself.
TEST_F(AgentStart, ConstructionGathersOnlyForARunningDebugger) {
  prepare(playerConf(11));
  EXPECT_FALSE(agent().getGatherer().isConnected());
  EXPECT_FALSE(agent().getCurrentPlayerClass());
  ASSERT_EQ(11u, agent().getRoles().size());
  for (auto const& [unum, role] : agent().getRoles())
    EXPECT_EQ(unum, role);

  // A fresh agent is prepared because the gatherer's connection is settled at construction: the
  // debugger has to be running by then.
  prepare(playerConf(11), true);
  EXPECT_TRUE(agent().getGatherer().isConnected());
}

TEST_F(AgentStart, InitBuildsWhatTheConfigurationDescribesFixedPort) {
  prepare(playerConf(11, "<fitness id=\"f\" type=\"BallDistFitness\"/>"));
  std::string out = init();
  // The cast asks for the concrete class behind the Localizer singleton, so it gives null if init
  // installed another localizer.
  EXPECT_NE(nullptr, dynamic_cast<nalt::KalmanLocalizer*>(&nalt::Singleton<nalt::Localizer>::getInstance()));
  EXPECT_EQ(1u, nalt::BehaviorTree::s_behaviorTrees.count("t"));
  EXPECT_EQ(11u, nalt::PlayerClass::getPlayerClasses().size());
  ASSERT_TRUE(vorn::SFitnessFactory::getInstance().getFitness());
  EXPECT_EQ("f", vorn::SFitnessFactory::getInstance().getFitness()->getId());
  // Nothing listens on the collector's port: reported, and the start-up goes on.
  EXPECT_THAT(out, HasSubstr("Error connecting AgentDataComm: Connection refused\n"));
  EXPECT_FALSE(agent().getAgentDataComm().isConnected());
  EXPECT_FALSE(agent().distributedFormation());
  EXPECT_FALSE(agent().listenToBroadcast());
}

// Ten classes cannot cover the eleven players, so init has to throw. Standard output is captured
// here by hand because the text is still wanted after the exception.
TEST_F(AgentStart, FewerPlayerClassesThanPlayersFixedPort) {
  prepare(playerConf(10));
  testing::internal::CaptureStdout();
  try {
    agent().init();
    ADD_FAILURE() << "no error";
  } catch (std::runtime_error const& e) {
    EXPECT_STREQ("Number of Player Classes loaded less than number of players.", e.what());
  }
  // The count loaded comes first, then the count needed. Reading the text also ends the capture,
  // whether init threw or not.
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("10 11\n"));
}

// A flag is on for the value 1 alone: a missing element, 0, 2, -1 and the word yes all leave it
// off. The middle rows set the two flags differently, so reading one in place of the other would
// show.
TEST_F(AgentStart, FlagsAreOnOnlyWhenOneFixedPort) {
  struct Case {
    std::string parameters;
    bool distributed;
    bool listen;
  } const cases[] = {
      {"", false, false},
      {"<distributedformation>1</distributedformation><listentobroadcast>0</listentobroadcast>", true, false},
      {"<distributedformation>2</distributedformation><listentobroadcast>1</listentobroadcast>", false, true},
      {"<distributedformation>yes</distributedformation><listentobroadcast>-1</listentobroadcast>", false,
       false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.parameters);
    prepare(playerConf(11, "<parameters>" + c.parameters + "</parameters>"));
    init();
    EXPECT_EQ(c.distributed, agent().distributedFormation());
    EXPECT_EQ(c.listen, agent().listenToBroadcast());
  }
}

TEST_F(AgentStart, DataLinkToACollectorOnThisMachineFixedPort) {
  // The server has to listen before init runs, since init makes the connection; without it the
  // same configuration reports a refused connection.
  testsupport::StandInServer collector(15124);
  prepare(playerConf(11));
  std::string out = init();
  EXPECT_THAT(out, HasSubstr("(AgentDataComm::connect) Done\n"));
  EXPECT_TRUE(agent().getAgentDataComm().isConnected());
}

// Each row breaks the fitness element in another way: a type without a creator, no type at all,
// and a parameter value that is refused. The last error quotes the path of the element and its
// text, so the faulty place in the configuration can be found.
TEST_F(AgentStart, ConfigurationErrorsEndTheStartUpFixedPort) {
  struct Case {
    std::string more;
    std::string error;
  } const cases[] = {
      {"<fitness id=\"f\" type=\"Unknown\"/>",
       "createFitness: no creation function registered for 'Unknown'!"},
      {"<fitness id=\"f\"/>", "FitnessFactory: fitness f does not have type!"},
      {"<fitness id=\"f\" type=\"DistFitness\"><param><ref>40</ref></param></fitness>",
       "/conf/fitness[@id='f']/param/ref is \"40\""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.more);
    prepare(playerConf(11, c.more));
    testing::internal::CaptureStdout();
    try {
      agent().init();
      ADD_FAILURE() << "no error";
    } catch (std::runtime_error const& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.error));
    }
    // The text is dropped, but the call is needed in each pass: googletest allows one capture of
    // standard output at a time, and the next pass starts another.
    testing::internal::GetCapturedStdout();
  }
}

} // namespace
} // namespace agentstart
