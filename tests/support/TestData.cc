/*
 * Finds and reads the test data files. recordedPerceptions chains the other functions: it lists
 * the sample files, reads each one's lines and joins them in file name order.
 */
#include "support/TestData.hh"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

std::string dataPath(std::string const& relative) {
  return std::string(NALT_TEST_DATA_DIR) + "/" + relative;
}

std::string readFile(std::string const& path) {
  // Binary mode keeps the bytes unchanged, so a carriage return also survives in readLines, which
  // drops empty lines.
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read " + path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> readLines(std::string const& path) {
  std::istringstream in(readFile(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty())
      lines.push_back(line);
  return lines;
}

std::vector<std::string> recordedPerceptionFiles() {
  std::vector<std::string> names;
  std::string dir = dataPath("samples");
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* entry = readdir(d)) {
      std::string name = entry->d_name;
      // The size test keeps the subtraction from wrapping around on short names; "monitor1.txt" is
      // left out by its prefix.
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0 && name.rfind("monitor", 0) != 0)
        names.push_back(name);
    }
    closedir(d);
  }
  // readdir gives no fixed order; sorting makes the sequence repeatable. A directory that cannot
  // be opened gives an empty list.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> recordedPerceptions() {
  std::vector<std::string> all;
  for (auto const& name : recordedPerceptionFiles()) {
    auto lines = readLines(dataPath("samples/" + name));
    all.insert(all.end(), lines.begin(), lines.end());
  }
  return all;
}

} // namespace testsupport
