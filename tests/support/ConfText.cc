#include "support/ConfText.hh"

#include "Conf/Conf.hh"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace testsupport {

void useConf(std::string const& xml) {
  std::string path = (std::filesystem::temp_directory_path() / "nalt-conf-XXXXXX").string();
  int fd = mkstemp(path.data());
  ASSERT_GE(fd, 0) << "cannot make a temporary file";
  close(fd);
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
  ASSERT_TRUE(nalt::SConf::getInstance().isLoaded())
      << "no built-in configuration at " << nalt::Conf::builtinFile();
}

} // namespace testsupport
