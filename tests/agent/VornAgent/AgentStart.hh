#ifndef TESTS_AGENT_VORNAGENT_AGENTSTART_HH
#define TESTS_AGENT_VORNAGENT_AGENTSTART_HH

#include "VornAgent/VornAgent.hh"
#include "support/RecordingDebugger.hh"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace agentstart {

/// A configuration for the player: the shipped body, `classes` player classes (indexes 1 up) of the
/// tree "t" (a Dummy "win" over `winChildren`, behaviour elements `behaviors`), the formation and
/// gait every player needs, and `more` (parameters, fitness, ...) as further elements of <conf>.
std::string playerConf(int classes, std::string const& more = "", std::string const& winChildren = "",
                       std::string const& behaviors = "");

/// The player as the framework's start-up leaves it just before init: the configuration, the models
/// of shirt number 3 of "TeamA" on the left, the behaviour factory, the Cerebellum, the server link
/// (unconnected) and a recording debugger, started or not.
class AgentStart : public testing::Test {
protected:
  void TearDown() override;

  /// Everything but the agent; then the agent itself.
  void prepare(std::string const& conf, bool debugger = false);
  vorn::VornAgent& agent() { return *d_agent; }
  /// Runs init and gives what it wrote to standard output.
  std::string init();

  testsupport::RecordingDebugger& debugger() { return testsupport::RecordingDebugger::installed(); }

  std::unique_ptr<vorn::VornAgent> d_agent;
};

} // namespace agentstart

#endif
