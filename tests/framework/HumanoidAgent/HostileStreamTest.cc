#include "AgentFixture.hh"

#include "Clock/Clock.hh"
#include "Predicate/Predicate.hh"
#include "support/StandInServer.hh"
#include "support/TestData.hh"

#include <algorithm>
#include <cstdio>
#include <gmock/gmock.h>

namespace agenttest {
namespace {

using nalt::HumanoidAgent;
using testing::Each;
using testing::HasSubstr;
using testing::Not;
using testsupport::StandInServer;

/// A recorded message from the middle of a game, sent at the given time.
std::string goodMessage(double time) {
  static std::string const recorded =
      testsupport::readLines(
          testsupport::dataPath("samples/a-teamA-unum1-beforekickoff-beam-m10-0-headsweep-300.txt"))
          .at(20);
  std::size_t from = recorded.find("(now ") + 5;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", time);
  return recorded.substr(0, from) + text + recorded.substr(recorded.find(')', from));
}

std::size_t occurrences(std::string const& text, std::string const& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST_F(AgentTest, AThousandBadFramesNeitherStopTheAgentNorGrowItsMemory) {
  TestAgent& agent = makeAgent();
  std::string const good = goodMessage(500);
  // Each entry is what the server sends for one frame of the agent; false: no iteration decodes
  // a good message.
  std::vector<std::string> steps;
  std::vector<bool> decodesGood;
  std::vector<std::string> const handshake = game("(unum 7) ", 3);
  for (auto const& message : handshake)
    steps.push_back(StandInServer::frame(message));

  double time = 500;
  auto sendGood = [&] {
    time += 0.02;
    steps.push_back(StandInServer::frame(goodMessage(time)));
    decodesGood.push_back(true);
  };
  int const badFrames = 1000;
  int errors = 0;
  sendGood();
  for (int i = 0; i < badFrames; ++i) {
    switch (i % 6) {
    case 0: // one list closed too often
      steps.push_back(StandInServer::frame("(time (now 1)))"));
      break;
    case 1: // a zero byte inside the payload
      steps.push_back(StandInServer::frame(std::string("(time (now 1))\0(GS (t 0))", 25)));
      break;
    case 2: // cut in the middle of the vision perceptor: what there is of it is read
      steps.push_back(StandInServer::frame(good.substr(0, good.find("(See") + 20)));
      decodesGood.push_back(false);
      sendGood();
      continue;
    case 3: // lists nested beyond what is read
      steps.push_back(StandInServer::frame(std::string(100, '(') + std::string(100, ')')));
      break;
    case 4: // a word beyond what is read
      steps.push_back(StandInServer::frame("(time (now " + std::string(5000, '1') + "))"));
      break;
    case 5: // longer than any frame may be: dropped, and the good one after it is read in its place
      steps.push_back(StandInServer::frame(std::string(70000, 'x')));
      sendGood();
      steps.back() = steps[steps.size() - 2] + steps.back();
      steps.erase(steps.end() - 2);
      continue;
    }
    ++errors;
    decodesGood.push_back(false);
    sendGood();
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    d_server.awaitFrames(i + 1);
    d_server.sendRaw(steps[i]);
  }
  d_server.awaitFrames(steps.size() + 1);
  d_server.hangUp();

  int const iterations = static_cast<int>(decodesGood.size());
  std::vector<int> liveAfterGood;
  std::vector<double> timesAfterGood;
  sigc::connection recording = HumanoidAgent::think_end_signal.connect([&] {
    if (decodesGood.at(agent.d_iterations - 1)) {
      liveAfterGood.push_back(nalt::Predicate::s_predCount);
      timesAfterGood.push_back(nalt::SClock::getInstance().getTime());
    }
  });
  stopAfter(iterations);
  run();
  recording.disconnect();

  EXPECT_EQ(iterations, agent.d_iterations);
  EXPECT_EQ(static_cast<std::size_t>(errors),
            occurrences(d_err, "(HumanoidAgent::run) Error caught from comm update!\nparse"));
  EXPECT_THAT(d_err, Not(HasSubstr("Error caught from comm update: ")));
  EXPECT_THAT(d_err, Not(HasSubstr("Error caught from think")));

  // Every good message was decoded, in order, and left as many predicates alive as the first.
  ASSERT_EQ(static_cast<std::size_t>(std::count(decodesGood.begin(), decodesGood.end(), true)),
            timesAfterGood.size());
  for (std::size_t i = 0; i < timesAfterGood.size(); ++i)
    ASSERT_NEAR(500.02 + 0.02 * i, timesAfterGood[i], 1e-6) << i;
  EXPECT_THAT(liveAfterGood, Each(liveAfterGood.front()));
}

} // namespace
} // namespace agenttest
