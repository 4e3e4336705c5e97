/*
 * Turns the program's arguments into settings, and builds the help text and the choice of
 * configuration file from them. The constructor fills in the host, parse then overwrites a setting
 * for each option it meets, and usage and configurationToLoad read whatever is set at that moment,
 * so they belong after parse. When parse gives USAGE_ERROR, error holds the reason, and settings
 * from earlier options stay changed. Arguments it does not recognise are passed over without an
 * error.
 */
#include "Program/CommandLine.hh"

#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

std::string localHostName() {
  // Zero-filled and offered one byte short, so the name ends in a null even if it was cut off.
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0)
    return "localhost";
  return name;
}

/// The value of a whole decimal number from min to max, or false. Digits only: a sign, a blank or
/// anything after the digits would otherwise be read as some other number without a word.
bool readNumber(char const* text, unsigned long min, unsigned long max, unsigned long& value) {
  if (*text == '\0')
    return false;
  unsigned long result = 0;
  for (char const* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9')
      return false;
    result = result * 10 + static_cast<unsigned long>(*c - '0');
    // Checked after every digit, so result never exceeds max before the next multiplication and a
    // long number cannot wrap round. With max 65535, "70000" fails at its fifth digit. Leading
    // zeros are accepted: "007" is 7.
    if (result > max)
      return false;
  }
  if (result < min)
    return false;
  value = result;
  return true;
}

} // namespace

CommandLine::CommandLine() : host(localHostName()) {}

CommandLine::Outcome CommandLine::parse(int argc, char const* const* argv) {
  for (int i = 1; i < argc; ++i) {
    char const* option = argv[i];
    bool takesValue = !std::strcmp(option, "-t") || !std::strcmp(option, "-c") ||
                      !std::strcmp(option, "-h") || !std::strcmp(option, "-u") ||
                      !std::strcmp(option, "-p") || !std::strcmp(option, "-m");
    if (takesValue) {
      if (i + 1 >= argc) {
        error = std::string("the option ") + option + " needs a value";
        return USAGE_ERROR;
      }
      // Steps past the value, so that the loop does not take it for an option.
      char const* value = argv[++i];
      unsigned long number = 0;
      if (!std::strcmp(option, "-t")) {
        teamName = value;
      } else if (!std::strcmp(option, "-c")) {
        confFile = value;
        confGiven = true;
      } else if (!std::strcmp(option, "-h")) {
        host = value;
      } else if (!std::strcmp(option, "-u")) {
        if (!readNumber(value, 0, s_maxUnum, number)) {
          error = std::string("-u ") + value + ": the shirt number is a whole number from 0 (the server " +
                  "assigns one) to " + std::to_string(s_maxUnum);
          return USAGE_ERROR;
        }
        // Only -p and -m are left after this branch, so the next one checks the port range for
        // both.
        unum = static_cast<unsigned>(number);
      } else if (!readNumber(value, 1, 65535, number)) {
        error = std::string(option) + " " + value + ": a port is a whole number from 1 to 65535";
        return USAGE_ERROR;
      } else if (!std::strcmp(option, "-p")) {
        port = static_cast<unsigned>(number);
      } else {
        monitorPort = static_cast<int>(number);
      }
    } else if (!std::strcmp(option, "-d")) {
      debugger = true;
    } else if (!std::strcmp(option, "-dv")) {
      debugger = true;
      verbose = true;
    } else if (!std::strcmp(option, "--help")) {
      // Ends the parse at once: later arguments are not looked at, and the help text shows only
      // the settings given before --help.
      return HELP;
    } else if (!std::strcmp(option, "-vh") || !std::strcmp(option, "-vp")) {
      // The visualiser's own options, which the debugger reads: skipped with their values. No host or
      // port starts with '-': an option in the value's place means the value was left out.
      if (i + 1 >= argc || argv[i + 1][0] == '-') {
        error = std::string("the option ") + option + " needs a value";
        return USAGE_ERROR;
      }
      ++i;
    }
  }
  return RUN;
}

std::string CommandLine::usage() const {
  std::ostringstream text;
  text << "Usage:\n"
       << "  -t teamname [" << teamName << "]\n"
       << "  -c configuration file ["
       << (confGiven ? confFile : confFile + " when there is one here, else the built-in configuration")
       << "]\n"
       << "  -h hostname [" << host << "]\n"
       << "  -u unum [" << unum << "]\n"
       << "  -p port [" << port << "]\n"
       << "  -m monport [" << monitorPort << "]\n"
       << "  -d to run the debugger\n"
       << "  -dv to run the debugger in verbose mode\n"
       << "  -vh host, -vp port of the visualiser the debugger draws on\n"
       << "  --help this text\n";
  return text.str();
}

// A file named with -c is returned unchecked, so a wrong name is not quietly replaced by the
// built-in configuration. The default name counts only if it leads to a regular file (stat follows
// links); otherwise the result is empty.
std::string CommandLine::configurationToLoad() const {
  if (confGiven)
    return confFile;
  struct stat status;
  if (stat(confFile.c_str(), &status) == 0 && S_ISREG(status.st_mode))
    return confFile;
  return std::string();
}

} // namespace vorn
