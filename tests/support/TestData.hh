#ifndef TESTS_SUPPORT_TESTDATA_HH
#define TESTS_SUPPORT_TESTDATA_HH

#include <string>
#include <vector>

namespace testsupport {

/// Path of a file under tests/data.
std::string dataPath(std::string const& relative);

/// The whole file; fails the current test when it cannot be read.
std::string readFile(std::string const& path);

/// The lines of a file, without line ends.
std::vector<std::string> readLines(std::string const& path);

/// Every recorded server message of tests/data/samples (not the monitor recordings), one per entry.
std::vector<std::string> recordedPerceptions();

/// The file names (not paths) of the recorded perception files.
std::vector<std::string> recordedPerceptionFiles();

} // namespace testsupport

#endif
