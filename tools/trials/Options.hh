#ifndef TRIALS_OPTIONS_HH
#define TRIALS_OPTIONS_HH

#include "trials/Trial.hh"

#include <string>
#include <vector>

namespace trials {

/// The trial tool's command line, read.
struct Options {
  TrialSettings settings;
  /// Runs per trial; 0: each trial's default.
  int runs = 0;
  std::string csvPath;
  std::string logs;
  std::vector<Trial const*> chosen;
  bool help = false;
  /// Why the command line cannot be run ("bad option or value: --runs"); empty when it can.
  std::string error;
};

/// The tool's usage text.
extern char const* const s_usage;

/// Reads the arguments after the program name over the given settings. Configuration paths are
/// made absolute (the players run in folders of their own). Nothing is checked on disk.
Options parseOptions(std::vector<std::string> const& args, TrialSettings const& defaults);

} // namespace trials

#endif
