// The program entry, in this process and as the built program.
#include "Program/Program.hh"
#include "Debugger/RoboVizDebugger.hh"
#include "HumanoidAgent/HumanoidAgent.hh"
#include "SocketComm/TrainerSocketComm.hh"
#include "support/ProgramRun.hh"
#include "support/StandInServer.hh"
#include "support/Visualiser.hh"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using testing::StartsWith;
using testsupport::ProgramRun;

/// The last line of text, with its line end.
std::string lastLine(std::string const& text) {
  // The search starts at the second to last character, so the line end that closes the text is not
  // taken for the start of the last line. "a\nb\n" has size 4: the search from index 2 finds the
  // break at 1 and returns "b\n". Text with no earlier break comes back whole.
  std::size_t start = text.rfind('\n', text.size() < 2 ? 0 : text.size() - 2);
  return start == std::string::npos ? text : text.substr(start + 1);
}

/// The lines the program entry wrote: the framework writes diagnostics of its own ("Socket: 3").
int errorLines(std::string const& text) {
  // Occurrences of the prefix are counted, not lines, so a message repeated within one line counts
  // twice.
  int count = 0;
  for (std::size_t at = text.find("vornagent: "); at != std::string::npos;
       at = text.find("vornagent: ", at + 1))
    ++count;
  return count;
}

// Setting up the program writes process-wide state, such as the static monitor port and the
// debugger singleton. TearDown runs even after a failed assertion, so the reset is placed there
// and not at the end of each test.
class Program : public testing::Test {
protected:
  void TearDown() override { testsupport::resetProcess(); }

  /// The command line after the program name, set up as the program does before it builds a player.
  vorn::CommandLine setUp(std::vector<std::string> args) {
    args.insert(args.begin(), "vornagent");
    // The pointers lead into the strings of args, so the program name has to be inserted before
    // they are collected, and they hold only until this method returns. No null pointer ends the
    // array; its size is the only bound.
    std::vector<char*> argv;
    for (std::string& arg : args)
      argv.push_back(arg.data());
    vorn::CommandLine commandLine;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method has
    // one to return.
    EXPECT_EQ(vorn::CommandLine::RUN, commandLine.parse(static_cast<int>(argv.size()), argv.data()));
    vorn::setUpProcess(commandLine, static_cast<int>(argv.size()), argv.data());
    return commandLine;
  }

  static nalt::RoboVizDebugger* debugger() {
    // The cast gives null when the singleton is another kind of debugger, so a test asserts the
    // pointer before it first uses it.
    return dynamic_cast<nalt::RoboVizDebugger*>(&nalt::SDebugger::getInstance());
  }
};

TEST_F(Program, DebuggerAlwaysReadsTheCommandLineAndStartsOnlyWhenAskedTo) {
  setUp({});
  ASSERT_NE(nullptr, debugger());
  EXPECT_FALSE(debugger()->isEnabled());
  EXPECT_EQ(3200, nalt::TrainerSocketComm::port);

  testsupport::Visualiser visualiser;
  setUp({"-m", "3300", "-vh", "127.0.0.1", "-vp", visualiser.port()});
  EXPECT_EQ(3300, nalt::TrainerSocketComm::port);
  EXPECT_FALSE(debugger()->isEnabled());

  testing::internal::CaptureStdout();
  // The two set-ups run in this order to show that a later one replaces the verbose flag: -dv sets
  // it and the plain -d clears it again, while the debugger stays enabled.
  setUp({"-dv", "-vh", "127.0.0.1", "-vp", visualiser.port()});
  EXPECT_TRUE(debugger()->isEnabled());
  EXPECT_TRUE(debugger()->isVerbose());
  setUp({"-d", "-vh", "127.0.0.1", "-vp", visualiser.port()});
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(debugger()->isEnabled());
  EXPECT_FALSE(debugger()->isVerbose());
}

TEST_F(Program, HelpConnectsNothingAndEndsWell) {
  // 1234 is neither the default 3200 nor the 3300 asked for below, so a set-up that ran with
  // either value would show.
  nalt::TrainerSocketComm::port = 1234;
  // The closing -t has no value and would be a usage error if it were reached; --help ends the
  // parsing before it.
  ProgramRun run({"-u", "5", "-m", "3300", "--help", "-t"});
  EXPECT_EQ(0, run.status);
  EXPECT_THAT(run.out, StartsWith("Usage:\n  -t teamname [Vornmantle]\n"));
  EXPECT_THAT(run.out, HasSubstr("  -u unum [5]\n"));
  EXPECT_EQ("", run.err);
  // Nothing was set up.
  EXPECT_EQ(1234, nalt::TrainerSocketComm::port);
  EXPECT_FALSE(nalt::SDebugger::isInitialized());
}

// Status 1 stands for a run that failed after its arguments were accepted, status 2 for arguments
// that were refused.
TEST_F(Program, ErrorsEndTheRunWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } const cases[] = {
      {{"-h", "127.0.0.1", "-p", std::to_string(testsupport::StandInServer::refusingPort())},
       1,
       "vornagent: Connection refused\n"},
      {{"-c", "/nonexistent/conf.xml"},
       1,
       "vornagent: error opening config file: /nonexistent/conf.xml not found\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ProgramRun run(c.args);
    EXPECT_EQ(c.status, run.status);
    // Only the last line is compared, since the framework may write diagnostics before it; the
    // count below then proves that the error was reported once.
    EXPECT_EQ(c.err, lastLine(run.err));
    EXPECT_EQ(1, errorLines(run.err));
    EXPECT_EQ("", run.out);
  }

  ProgramRun usage({"-u", "3", "-p"});
  EXPECT_EQ(2, usage.status);
  EXPECT_THAT(usage.err, StartsWith("vornagent: the option -p needs a value\nUsage:\n"));
  // The usage text shows the values read before the error, here shirt number 3.
  EXPECT_THAT(usage.err, HasSubstr("  -u unum [3]\n"));
}

TEST(OneLine, LineBreaksBecomeSeparators) {
  // The empty line between b and c adds no second separator, and the closing break adds none at
  // all.
  EXPECT_EQ("a; b; c", vorn::oneLine("a\nb\n\nc\n"));
  EXPECT_EQ("single", vorn::oneLine("single"));
  EXPECT_EQ("", vorn::oneLine("\n"));
}

#ifdef VORNAGENT_PROGRAM
// Repeats the outcomes 0, 1 and 2 on the executable itself, where the status is the one its
// process exits with.
TEST(BuiltProgram, ExitStatusAndStreams) {
  testsupport::ProcessResult help = testsupport::runProcess(VORNAGENT_PROGRAM, {"--help"});
  EXPECT_EQ(0, help.status);
  EXPECT_THAT(help.out, StartsWith("Usage:\n"));

  testsupport::ProcessResult absent = testsupport::runProcess(
      VORNAGENT_PROGRAM,
      {"-h", "127.0.0.1", "-p", std::to_string(testsupport::StandInServer::refusingPort())});
  EXPECT_EQ(1, absent.status);
  EXPECT_EQ("vornagent: Connection refused\n", lastLine(absent.err));
  EXPECT_EQ(1, errorLines(absent.err));

  testsupport::ProcessResult usage = testsupport::runProcess(VORNAGENT_PROGRAM, {"-t"});
  EXPECT_EQ(2, usage.status);
}
#endif

} // namespace
