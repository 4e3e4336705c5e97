/*
 * Runs a whole agent inside a test against a scripted server. SetUp prepares the shared state,
 * makeAgent builds the agent for the server's port, script answers the agent's frames with
 * messages, stopAfter limits the number of cycles and run collects the output. The agent must be
 * made before stopAfter or run, as both use it. Signals, the stop flag and the singletons are
 * shared by the whole process, so TearDown has to undo everything a test changed.
 */
#include "AgentFixture.hh"

#include "AgentModel/AgentModel.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "Localizer/KalmanLocalizer.hh"
#include "Localizer/Localizer.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "WorldModel/WorldModel.hh"
#include "support/RecordingDebugger.hh"
#include "support/TestData.hh"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace agenttest {

// Only runtime errors are turned into text; other exceptions pass through to the caller. If the
// action succeeds, the test is marked as failed and an empty string returned.
std::string errorOf(std::function<void()> const& action) {
  try {
    action();
  } catch (std::runtime_error const& e) {
    return e.what();
  }
  ADD_FAILURE() << "no error";
  return std::string();
}

void TestAgent::init() {
  if (!d_installLocalizer)
    return;
  // As the player does: the localiser in play, which knows the shirt number by now.
  nalt::Singleton<nalt::Localizer>::initialize<nalt::KalmanLocalizer>();
}

void TestAgent::think() {
  // Records the cycle count at this moment. The count is raised by the think start signal,
  // connected in makeAgent, and not here.
  d_thinkIterations.push_back(d_iterations);
  if (d_onThink)
    d_onThink();
}

void AgentTest::SetUp() {
  nalt::HumanoidAgent::s_die = false;
  // The program entry installs the debugger before the agent runs; the localiser reports to it.
  testsupport::RecordingDebugger::install();
}

void AgentTest::TearDown() {
  // The slots hold plain pointers to this test's agent, so they must be gone before another test
  // emits the signals.
  for (auto& connection : d_connections)
    connection.disconnect();
  nalt::HumanoidAgent::s_die = false;
  nalt::Singleton<nalt::Localizer>::destroy();
  nalt::SClock::destroy();
  nalt::SCerebellum::destroy();
  nalt::SBehaviorFactory::destroy();
  nalt::SAgentModel::destroy();
  nalt::SWorldModel::destroy();
  nalt::SCochlea::destroy();
  nalt::SAgentSocketComm::destroy();
  nalt::SConf::destroy();
  // Goes last among the singletons, after the localiser that reports to it.
  nalt::SDebugger::destroy();
  for (auto const& file : d_files)
    std::remove(file.c_str());
}

TestAgent& AgentTest::makeAgent(unsigned unum, std::string const& confFile) {
  d_agentHolder.reset(new TestAgent("TeamA", confFile, "127.0.0.1", d_server.port(), unum));
  d_agent = d_agentHolder.get();
  // The slot captures this copy by value and so does not depend on the fixture's member.
  TestAgent* agent = d_agent;
  d_connections.push_back(
      nalt::HumanoidAgent::think_start_signal.connect([agent] { ++agent->d_iterations; }));
  // Nothing here may sleep: the pacing is checked through the recorded pauses.
  agent->setSleep([](unsigned micros) { ADD_FAILURE() << "the agent slept " << micros << " us"; });
  return *agent;
}

void AgentTest::script(testsupport::StandInServer& server, std::vector<std::string> const& messages) {
  for (std::size_t i = 0; i < messages.size(); ++i) {
    // Message i is held back until the agent has sent i + 1 frames, which keeps the two sides in
    // step.
    server.awaitFrames(i + 1);
    server.sendFrame(messages[i]);
  }
  // An agent that wants more than the script holds gets an error instead of waiting for ever.
  server.awaitFrames(messages.size() + 1);
  server.hangUp();
}

void AgentTest::stopAfter(int iterations) {
  TestAgent* agent = d_agent;
  d_connections.push_back(nalt::HumanoidAgent::think_end_signal.connect([agent, iterations] {
    // Checked at the end of a cycle, so the last one is completed before the agent stops.
    if (agent->d_iterations >= iterations)
      nalt::HumanoidAgent::s_die = true;
  }));
}

void AgentTest::run() {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  try {
    d_agent->run();
  } catch (...) {
    // The captures are ended on this path too, so the output is kept and later tests can capture
    // again; the exception then goes on to the test.
    d_out = testing::internal::GetCapturedStdout();
    d_err = testing::internal::GetCapturedStderr();
    throw;
  }
  d_out = testing::internal::GetCapturedStdout();
  d_err = testing::internal::GetCapturedStderr();
}

std::string AgentTest::confFile(std::string const& xml) {
  std::string path = (std::filesystem::temp_directory_path() / "nalt-agent-conf-XXXXXX").string();
  // Replaces the six X in place, so path holds the real name afterwards.
  int fd = mkstemp(path.data());
  if (fd < 0)
    throw std::runtime_error("cannot make a temporary file");
  close(fd);
  // Noted before writing, so TearDown removes the file even if the test fails.
  d_files.push_back(path);
  // The temporary stream is closed at the end of this statement, so the content is on disk before
  // the path is returned.
  std::ofstream(path) << xml;
  return path;
}

std::string AgentTest::shippedConfWith(std::string const& parameters) {
  // The shipped body lies beside the built-in configuration and is included by its path, so only
  // the parameters differ.
  std::string body = std::filesystem::path(nalt::Conf::builtinFile()).parent_path() / "agentmodel.xml";
  return confFile("<conf xmlns:xi=\"http://www.w3.org/2001/XInclude\"><parameters>" + parameters +
                  "</parameters><xi:include href=\"" + body + "\"/></conf>");
}

std::vector<std::string> AgentTest::game(std::string const& unumField, std::size_t count) {
  using testsupport::dataPath;
  using testsupport::readLines;
  std::vector<std::string> messages =
      readLines(dataPath("samples/a0-teamA-unum1-first-2-messages-before-and-after-init.txt"));
  for (auto const& line :
       readLines(dataPath("samples/a-teamA-unum1-beforekickoff-beam-m10-0-headsweep-300.txt")))
    messages.push_back(line);
  std::string& afterInit = messages.at(2);
  std::string const assigned = "(unum 1) ";
  // Swaps the server's shirt number field for the caller's text. If the recording lacked the
  // field, find would give npos and replace would throw.
  afterInit.replace(afterInit.find(assigned), assigned.size(), unumField);
  // Checked first because resize would otherwise fill up with empty messages.
  if (count > messages.size())
    throw std::invalid_argument("the recorded game is shorter");
  messages.resize(count);
  return messages;
}

} // namespace agenttest
