#ifndef TESTS_SUPPORT_SEXPCASES_HH
#define TESTS_SUPPORT_SEXPCASES_HH

#include <string>
#include <vector>

namespace testsupport {

/// A malformed s-expression text and what the parsers' table makes of its last byte.
struct MalformedSexp {
  std::string text;
  bool warning;    // false: an error with the given number; true: a warning in the given row
  unsigned number; // error number or row
};

/// Texts covering every error number of the transition table and its three warning rows;
/// the last byte of each text is the offending one.
std::vector<MalformedSexp> malformedSexps();

/// depth lists named a, each inside the one before, then a line feed: "(a(a))\n" for 2.
std::string nestedSexp(unsigned depth);

} // namespace testsupport

#endif
