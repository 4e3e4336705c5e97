/*
 * Feeds XML text to the configuration singleton by way of a temporary file, which is removed
 * whether parsing succeeds or throws.
 */
#include "support/ConfText.hh"

#include "Conf/Conf.hh"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

void useConf(std::string const& xml) {
  std::string path = (std::filesystem::temp_directory_path() / "nalt-conf-XXXXXX").string();
  // mkstemp fills in the X's in place, so path names the real file from here on.
  int fd = mkstemp(path.data());
  if (fd < 0)
    throw std::runtime_error("cannot make a temporary file for a configuration");
  close(fd);
  // The unnamed stream is closed at the end of this statement, so the text is flushed before
  // parseConf reads it.
  std::ofstream(path) << xml;
  nalt::SConf::initialize();
  try {
    nalt::SConf::getInstance().parseConf(path);
  } catch (...) {
    std::remove(path.c_str());
    throw;
  }
  std::remove(path.c_str());
}

void useParameters(std::string const& elements) {
  useConf("<conf><parameters>" + elements + "</parameters></conf>");
}

void useShippedConf() {
  nalt::SConf::initialize();
  if (!nalt::SConf::getInstance().isLoaded())
    throw std::runtime_error("no built-in configuration at " + nalt::Conf::builtinFile());
}

} // namespace testsupport
