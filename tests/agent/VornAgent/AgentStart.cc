/*
 * Sets up a complete agent for tests without a full configuration on disk. playerConf puts
 * together the configuration text, prepare installs it, creates the singletons and constructs the
 * agent, and init runs the agent's own initialisation and returns what it printed. prepare has to
 * come before init, which uses the agent it made; TearDown undoes both.
 */
#include "AgentStart.hh"

#include "AgentModel/AgentModel.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "WorldModel/WorldModel.hh"
#include "support/ConfText.hh"
#include "support/ProgramRun.hh"
#include "support/TestData.hh"

namespace agentstart {

// Classes are numbered from 1 and share the tree "t" and the formation "stay", so those ids must
// match the elements added below. The three text arguments go in unescaped and must be well-formed
// XML: winChildren inside the behavior "win", behaviors after it, and more as the last children of
// the root.
std::string playerConf(int classes, std::string const& more, std::string const& winChildren,
                       std::string const& behaviors) {
  std::string conf = "<conf xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" +
                     testsupport::dataPath("../../conf/agentmodel.xml") + "\"/>";
  for (int i = 1; i <= classes; ++i)
    conf += "<player-class index=\"" + std::to_string(i) +
            "\"><behavior-tree refid=\"t\"/><formation refid=\"stay\"/></player-class>";
  conf += "<behavior-tree id=\"t\"><behaviors><behavior id=\"win\" type=\"Dummy\">" + winChildren +
          "</behavior>" + behaviors + "</behaviors></behavior-tree>";
  conf += "<formation id=\"stay\" type=\"WaitFormation\"/>";
  conf += "<gaitgenerator type=\"iklocus\" id=\"ik\"/>";
  conf += "<kicks><kick id=\"k\"><swingfoot>right</swingfoot><kickdir x=\"0\" y=\"1\"/>"
          "<requiredpos x=\"-0.055\" y=\"-0.15\"/><stancefootmin x=\"-1\" y=\"-1\"/>"
          "<stancefootmax x=\"1\" y=\"1\"/></kick></kicks>";
  return conf + more + "</conf>";
}

// The agent goes first, so its destructor does not run after the process-wide state has been
// reset.
void AgentStart::TearDown() {
  d_agent.reset();
  testsupport::resetProcess();
}

// The configuration is in place before anything is created, and the agent comes last because the
// singletons must exist by then. Team name and number 3 are given to the singletons and to the
// agent alike, so keep them the same.
void AgentStart::prepare(std::string const& conf, bool debugger) {
  testsupport::useConf(conf);
  nalt::SAgentSocketComm::initialize();
  nalt::SCochlea::initialize();
  nalt::SCochlea::getInstance().setTeamName("TeamA");
  nalt::SWorldModel::initialize();
  nalt::SWorldModel::getInstance().setTeamName("TeamA");
  nalt::SWorldModel::getInstance().setSide(nalt::Types::LEFT);
  nalt::SAgentModel::initialize();
  nalt::SBehaviorFactory::initialize();
  nalt::SCerebellum::initialize();
  nalt::SClock::initialize<nalt::RC3DClock>();
  nalt::SAgentModel::getInstance().setUnum(3);
  nalt::SAgentModel::getInstance().initBody();
  testsupport::RecordingDebugger::install();
  if (debugger)
    testsupport::RecordingDebugger::installed().start();
  d_agent = std::make_unique<vorn::VornAgent>("TeamA", "", "127.0.0.1", 3100, 3);
}

std::string AgentStart::init() {
  testing::internal::CaptureStdout();
  try {
    d_agent->init();
  } catch (...) {
    // GoogleTest allows one stdout capture at a time, so it must be closed before the exception
    // leaves, or the next capture would abort the run. The text printed so far is dropped.
    testing::internal::GetCapturedStdout();
    throw;
  }
  return testing::internal::GetCapturedStdout();
}

} // namespace agentstart
