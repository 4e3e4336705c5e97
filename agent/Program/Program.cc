/*
 * Takes one player from its arguments to an exit status: the command line is parsed, the
 * process-wide services are set up, then the agent is built and run. The monitor port and the
 * debugger are set before the agent's constructor starts. A slot connected to the think-start
 * signal for the length of the run frees start-up memory at the first cycle. An exception from
 * set-up, construction or the run itself becomes one line on standard error and status 1.
 */
#include "Program/Program.hh"

#include "Debugger/RoboVizDebugger.hh"
#include "NaltException/NaltException.hh"
#include "SocketComm/TrainerSocketComm.hh"
#include "VornAgent/VornAgent.hh"

#include <exception>
#include <iostream>
#include <memory>
#include <sigc++/functors/ptr_fun.h>

namespace vorn {

namespace {

/// Whether this run has let go of what only its start-up needed.
bool s_released = false;

/// Connected to every cycle of a run: at the first, start-up is over.
void releaseAtFirstCycle() {
  if (s_released)
    return;
  // Set before the call, so a release that throws is not tried again at the next cycle.
  s_released = true;
  nalt::HumanoidAgent::releaseStartUpMemory();
}

/// Keeps the release connected for one run.
class ReleaseAtFirstCycle {
public:
  ReleaseAtFirstCycle()
      : d_connection(nalt::HumanoidAgent::think_start_signal.connect(sigc::ptr_fun(&releaseAtFirstCycle))) {
    // The flag outlives a run, so it is cleared here; otherwise a second run in the same process
    // would release nothing.
    s_released = false;
  }
  ~ReleaseAtFirstCycle() { d_connection.disconnect(); }

private:
  sigc::connection d_connection;
};

// Flushes standard output first, so that what the run printed comes out before the error.
int reportError(std::string const& text) {
  std::cout << std::flush;
  std::cerr << "vornagent: " << oneLine(text) << std::endl;
  return 1;
}

} // namespace

std::string oneLine(std::string const& text) {
  std::string line;
  std::size_t end = text.find_last_not_of("\r\n");
  // Text that is empty or only line breaks leaves end at npos and gives an empty line.
  // "a\r\n\nb\n" gives "a; b": the first break adds the separator, whose space stops the next two
  // from adding more.
  for (std::size_t i = 0; end != std::string::npos && i <= end; ++i) {
    if (text[i] == '\n' || text[i] == '\r') {
      // One separator for a run of line breaks.
      if (!line.empty() && line.back() != ' ')
        line += "; ";
      continue;
    }
    line += text[i];
  }
  return line;
}

void setUpProcess(CommandLine const& commandLine, int argc, char** argv) {
  nalt::TrainerSocketComm::port = commandLine.monitorPort;
  nalt::SDebugger::initialize<nalt::RoboVizDebugger>();
  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  debugger.init(argc, argv);
  if (commandLine.debugger) {
    debugger.setVerbose(commandLine.verbose);
    debugger.start();
  }
}

int runProgram(int argc, char** argv) {
  CommandLine commandLine;
  switch (commandLine.parse(argc, argv)) {
  case CommandLine::HELP:
    std::cout << commandLine.usage() << std::flush;
    return 0;
  case CommandLine::USAGE_ERROR:
    std::cerr << "vornagent: " << commandLine.error << "\n" << commandLine.usage() << std::flush;
    return 2;
  case CommandLine::RUN:
    break;
  }

  try {
    setUpProcess(commandLine, argc, argv);
    VornAgent agent(commandLine.teamName, commandLine.configurationToLoad(), commandLine.host,
                    commandLine.port, commandLine.unum);
    // Declared after the agent, so the slot is disconnected before the agent is destroyed, also
    // when run throws.
    ReleaseAtFirstCycle release;
    agent.run();
  } catch (nalt::NaltException* e) {
    // This exception arrives as a pointer: the owner deletes it, but only after its text has been
    // reported.
    std::unique_ptr<nalt::NaltException> owned(e);
    return reportError(owned->what());
  } catch (std::exception const& e) {
    return reportError(e.what());
  } catch (...) {
    return reportError("unknown error");
  }
  return 0;
}

} // namespace vorn
