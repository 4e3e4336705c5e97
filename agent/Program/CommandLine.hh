#ifndef VORN_COMMANDLINE_HH
#define VORN_COMMANDLINE_HH

#include <string>

namespace vorn {

/// The start-up values of one player process, as its command line gives them.
struct CommandLine {
  /// What the command line asks for.
  enum Outcome {
    /// Play with these values.
    RUN,
    /// "--help": show the usage text and end.
    HELP,
    /// A command line that cannot be used: `error` says why.
    USAGE_ERROR
  };

  /// The defaults; the server host is this machine's host name.
  CommandLine();

  /// Reads the arguments after the program name, each option one whole argument ("-t", "-c", "-h",
  /// "-u", "-p" and "-m" take the next argument as their value, whatever it looks like; "-d", "-dv"
  /// and "--help" stand alone). A later option overwrites an earlier one, "--help" stops the reading,
  /// and anything else is skipped, the visualiser's "-vh" and "-vp" with their values (the debugger
  /// reads them itself; a value of theirs never starts with '-'). An option without its value, or a
  /// number that is not a whole decimal in its range, is a usage error.
  Outcome parse(int argc, char const* const* argv);

  /// The usage text, each option with the value in effect in brackets (without "-c", the file that
  /// is looked for and the built-in configuration that loads without it).
  std::string usage() const;

  /// The configuration file to load: the named one, or "conf.xml" when no "-c" was given and the
  /// working folder has one; empty (the built-in configuration) otherwise.
  std::string configurationToLoad() const;

  std::string teamName = "Vornmantle";
  std::string confFile = "conf.xml";
  std::string host;
  unsigned unum = 0;
  unsigned port = 3100;
  int monitorPort = 3200;
  bool debugger = false;
  bool verbose = false;
  /// Whether "-c" named the configuration file.
  bool confGiven = false;
  /// Why the command line cannot be used (USAGE_ERROR).
  std::string error;

  /// The highest shirt number.
  static constexpr unsigned s_maxUnum = 11;
};

} // namespace vorn

#endif
