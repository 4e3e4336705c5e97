#ifndef TESTS_HUMANOIDAGENT_AGENTFIXTURE_HH
#define TESTS_HUMANOIDAGENT_AGENTFIXTURE_HH

#include "HumanoidAgent/HumanoidAgent.hh"
#include "support/StandInServer.hh"

#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sigc++/connection.h>
#include <string>
#include <vector>

namespace agenttest {

/// A player as small as it gets: it installs a localiser in init and lets the test decide what
/// each think does.
class TestAgent : public nalt::HumanoidAgent {
public:
  using HumanoidAgent::HumanoidAgent;

  void init() override;
  void think() override;

  /// Off: init leaves the process without a localiser.
  bool d_installLocalizer = true;
  /// What think does; nothing when empty.
  std::function<void()> d_onThink;
  /// The loop iteration (from 1) of every think.
  std::vector<int> d_thinkIterations;
  /// Counted by the fixture through the think-start signal.
  int d_iterations = 0;
};

/// The text of the std::runtime_error that action throws; fails the test when it throws none.
std::string errorOf(std::function<void()> const& action);

class AgentTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  /// An agent of team "TeamA" for the stand-in server; confFile empty: the built-in configuration.
  TestAgent& makeAgent(unsigned unum = 0, std::string const& confFile = std::string());

  /// The server answers each frame of the agent with the next message, in step with it.
  void script(std::vector<std::string> const& messages) { script(d_server, messages); }
  static void script(testsupport::StandInServer& server, std::vector<std::string> const& messages);
  /// Sets the stop flag at the end of the given loop iteration.
  void stopAfter(int iterations);

  /// Runs the agent, capturing its standard output and error.
  void run();

  /// A configuration file holding xml, removed after the test.
  std::string confFile(std::string const& xml);
  /// The shipped configuration with other parameters in place of its own.
  std::string shippedConfWith(std::string const& parameters);

  /// The first messages of a real game with unumField ("(unum 7) " or nothing) in the message after
  /// the init; count messages in all (at most 302), times rising by 0.02 s.
  static std::vector<std::string> game(std::string const& unumField, std::size_t count);

  testsupport::StandInServer d_server;
  TestAgent* d_agent = nullptr;
  std::string d_out;
  std::string d_err;

private:
  std::vector<sigc::connection> d_connections;
  std::vector<std::string> d_files;
  std::unique_ptr<TestAgent> d_agentHolder;
};

} // namespace agenttest

#endif
