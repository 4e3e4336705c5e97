#include "Program/CommandLine.hh"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using testing::HasSubstr;
using vorn::CommandLine;

/// The command line of `args` after the program name.
CommandLine::Outcome parse(CommandLine& commandLine, std::vector<std::string> args) {
  args.insert(args.begin(), "vornagent");
  std::vector<char const*> argv;
  for (std::string const& arg : args)
    argv.push_back(arg.c_str());
  return commandLine.parse(static_cast<int>(argv.size()), argv.data());
}

std::string hostName() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

TEST(CommandLine, DefaultsWithoutArguments) {
  CommandLine commandLine;
  ASSERT_EQ(CommandLine::RUN, parse(commandLine, {}));
  EXPECT_EQ("Vornmantle", commandLine.teamName);
  EXPECT_EQ("conf.xml", commandLine.confFile);
  EXPECT_EQ(hostName(), commandLine.host);
  EXPECT_EQ(0u, commandLine.unum);
  EXPECT_EQ(3100u, commandLine.port);
  EXPECT_EQ(3200, commandLine.monitorPort);
  EXPECT_FALSE(commandLine.debugger);
  EXPECT_FALSE(commandLine.verbose);
}

TEST(CommandLine, OptionsAsTheyAreMet) {
  struct Case {
    std::vector<std::string> args;
    std::string team;
    std::string host;
    unsigned unum;
    unsigned port;
    int monitorPort;
    bool debugger;
    bool verbose;
  } const cases[] = {
      {{"-t", "A", "-t", "B"}, "B", "", 0, 3100, 3200, false, false},
      // A value is taken whatever it looks like.
      {{"-t", "-d"}, "-d", "", 0, 3100, 3200, false, false},
      {{"-dv"}, "Vornmantle", "", 0, 3100, 3200, true, true},
      {{"-d"}, "Vornmantle", "", 0, 3100, 3200, true, false},
      {{"-dv", "-d"}, "Vornmantle", "", 0, 3100, 3200, true, true},
      {{"-m", "3300"}, "Vornmantle", "", 0, 3100, 3300, false, false},
      {{"-h", "127.0.0.1", "-p", "3101", "-u", "11"},
       "Vornmantle",
       "127.0.0.1",
       11,
       3101,
       3200,
       false,
       false},
      // Unknown arguments are skipped one at a time; the visualiser's options with their values.
      {{"x", "-vh", "h", "-vp", "3", "-u", "7", "--hel"}, "Vornmantle", "", 7, 3100, 3200, false, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    CommandLine commandLine;
    ASSERT_EQ(CommandLine::RUN, parse(commandLine, c.args));
    EXPECT_EQ(c.team, commandLine.teamName);
    EXPECT_EQ(c.host.empty() ? hostName() : c.host, commandLine.host);
    EXPECT_EQ(c.unum, commandLine.unum);
    EXPECT_EQ(c.port, commandLine.port);
    EXPECT_EQ(c.monitorPort, commandLine.monitorPort);
    EXPECT_EQ(c.debugger, commandLine.debugger);
    EXPECT_EQ(c.verbose, commandLine.verbose);
  }
}

TEST(CommandLine, HelpShowsTheValuesSetBeforeIt) {
  CommandLine commandLine;
  ASSERT_EQ(CommandLine::HELP, parse(commandLine, {"-u", "5", "-h", "h1", "--help", "-t", "later"}));
  EXPECT_EQ("Usage:\n"
            "  -t teamname [Vornmantle]\n"
            "  -c configuration file [conf.xml when there is one here, else the built-in configuration]\n"
            "  -h hostname [h1]\n"
            "  -u unum [5]\n"
            "  -p port [3100]\n"
            "  -m monport [3200]\n"
            "  -d to run the debugger\n"
            "  -dv to run the debugger in verbose mode\n"
            "  -vh host, -vp port of the visualiser the debugger draws on\n"
            "  --help this text\n",
            commandLine.usage());

  // A named file is the one that loads, or the run ends.
  CommandLine named;
  ASSERT_EQ(CommandLine::HELP, parse(named, {"-c", "mine.xml", "--help"}));
  EXPECT_NE(std::string::npos, named.usage().find("\n  -c configuration file [mine.xml]\n"));
}

TEST(CommandLine, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } const cases[] = {
      // A value option last has no value: nothing past the arguments is read.
      {{"-t"}, "the option -t needs a value"},
      {{"-d", "-c"}, "the option -c needs a value"},
      {{"-u", "3", "-m"}, "the option -m needs a value"},
      {{"-u", "abc"}, "-u abc: the shirt number is a whole number from 0"},
      {{"-u", "12"}, "-u 12:"},
      {{"-u", "-1"}, "-u -1:"},
      {{"-u", " 3"}, "-u  3:"},
      {{"-u", "4294967298"}, "-u 4294967298:"},
      {{"-p", "0"}, "-p 0: a port is a whole number from 1 to 65535"},
      {{"-p", "65536"}, "-p 65536:"},
      {{"-p", "3100x"}, "-p 3100x:"},
      {{"-m", ""}, "-m :"},
      // The visualiser's options never take one of ours (or each other) as their value.
      {{"-vh", "-d"}, "the option -vh needs a value"},
      {{"-vp", "-vh", "h"}, "the option -vp needs a value"},
      {{"-u", "3", "-vp"}, "the option -vp needs a value"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    CommandLine commandLine;
    ASSERT_EQ(CommandLine::USAGE_ERROR, parse(commandLine, c.args));
    EXPECT_THAT(commandLine.error, HasSubstr(c.error));
  }
}

/// Runs the test in a fresh empty folder and goes back afterwards.
class InFolder : public testing::Test {
protected:
  void SetUp() override {
    d_back = std::filesystem::current_path();
    char name[] = "/tmp/vorn-cmdline-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(name));
    d_folder = name;
    std::filesystem::current_path(d_folder);
  }
  void TearDown() override {
    std::filesystem::current_path(d_back);
    std::filesystem::remove_all(d_folder);
  }

  std::filesystem::path d_back;
  std::filesystem::path d_folder;
};

TEST_F(InFolder, ConfigurationToLoad) {
  CommandLine builtIn;
  ASSERT_EQ(CommandLine::RUN, parse(builtIn, {}));
  // No conf.xml here: the built-in configuration, so the program starts from any folder.
  EXPECT_EQ("", builtIn.configurationToLoad());

  // A folder named conf.xml is no configuration either.
  std::filesystem::create_directory("conf.xml");
  EXPECT_EQ("", builtIn.configurationToLoad());
  std::filesystem::remove("conf.xml");

  std::ofstream("conf.xml") << "<conf/>";
  EXPECT_EQ("conf.xml", builtIn.configurationToLoad());

  // A named file is loaded as named, so one that is missing is reported when it is read.
  CommandLine named;
  ASSERT_EQ(CommandLine::RUN, parse(named, {"-c", "missing.xml"}));
  EXPECT_EQ("missing.xml", named.configurationToLoad());
}

} // namespace
