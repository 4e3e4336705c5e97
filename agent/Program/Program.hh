#ifndef VORN_PROGRAM_HH
#define VORN_PROGRAM_HH

#include "Program/CommandLine.hh"

#include <string>

namespace vorn {

/// The player program: reads the command line, sets up the process, builds the player and runs it
/// until it is told to stop. Returns the exit status: 0 after "--help" and after a run that ended
/// as it should; otherwise the error that ended the run has gone to standard error as one line
/// (a usage error with the usage text after it).
int runProgram(int argc, char** argv);

/// What the process needs before a player is built: the monitor port for the trainer link and the
/// visualiser debugger, which always reads the command line and starts only with "-d" or "-dv".
void setUpProcess(CommandLine const& commandLine, int argc, char** argv);

/// An error's text as one line: its line breaks become "; ", trailing ones are dropped.
std::string oneLine(std::string const& text);

} // namespace vorn

#endif
