#ifndef TESTS_FRAMEWORK_DEBUGGER_ROBOVIZFIXTURE_HH
#define TESTS_FRAMEWORK_DEBUGGER_ROBOVIZFIXTURE_HH

#include "Debugger/RoboVizDebugger.hh"
#include "HumanoidAgent/HumanoidAgent.hh"
#include "WorldModel/WorldModel.hh"
#include "support/Perception.hh"
#include "support/PlayerModels.hh"
#include "support/Visualiser.hh"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace robovizdebuggertest {

/// The buffer swap of a set.
inline std::string swap(std::string const& set) {
  return std::string(2, '\0') + set + '\0';
}

/// Player 7 of team "Vorn" on the left, with the visualiser debugger installed (not started).
class RoboVizDebuggerTest : public testing::Test {
protected:
  void SetUp() override {
    testsupport::setUpModels(7, "Vorn");
    world().setSide(nalt::Types::LEFT);
    nalt::SDebugger::initialize<nalt::RoboVizDebugger>();
  }

  void TearDown() override { nalt::SDebugger::destroy(); }

  nalt::RoboVizDebugger& debugger() {
    return static_cast<nalt::RoboVizDebugger&>(nalt::SDebugger::getInstance());
  }
  nalt::WorldModel& world() { return nalt::SWorldModel::getInstance(); }

  void init(std::vector<std::string> args) {
    args.insert(args.begin(), "vornagent");
    std::vector<char*> argv;
    for (std::string& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    debugger().init(static_cast<int>(args.size()), argv.data());
  }

  /// Started toward the visualiser as "-d -vh 127.0.0.1 -vp PORT" starts it.
  void startOn(testsupport::Visualiser const& visualiser) {
    init({"-d", "-vh", "127.0.0.1", "-vp", visualiser.port()});
    testing::internal::CaptureStderr();
    debugger().start();
    EXPECT_EQ("RoboVizDebugger connected!\n", testing::internal::GetCapturedStderr());
    ASSERT_TRUE(debugger().isEnabled());
  }

  /// One think end; returns what it printed on standard error.
  std::string thinkEnd() {
    testing::internal::CaptureStderr();
    nalt::HumanoidAgent::think_end_signal.emit();
    return testing::internal::GetCapturedStderr();
  }

  /// A server message at that time has been decoded.
  void at(double time) {
    testsupport::perceive("(time (now " + std::to_string(time) + "))");
    world().update();
  }

  static std::string unsupported(std::string const& name) {
    return "Unsupported shape type with category: " + name + "\n";
  }
};

} // namespace robovizdebuggertest

#endif
