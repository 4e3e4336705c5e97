/*
 * Supplies texts for testing s-expression parsers: a fixed table of malformed inputs with the
 * error number or warning row each should give, and a generator of well-formed nesting of a chosen
 * depth.
 */
#include "support/SexpCases.hh"

namespace testsupport {

std::vector<MalformedSexp> malformedSexps() {
  // The text with the embedded NUL passes its length explicitly, since a plain literal would end
  // at "a".
  return {
      {")(", false, 1},        {"()(", false, 2},      {"a(", false, 3},
      {"))", false, 4},        {"())", false, 5},      {"a)", false, 6},
      {") ", false, 7},        {"() ", false, 8},      {"a ", false, 9},
      {")a", false, 10},       {"()a", false, 11},     {"( \n", false, 13},
      {"(a \n", false, 14},    {"(a) \n", false, 15},  {"(\n", false, 16},
      {"((\n", false, 17},     {"(a(\n", false, 18},   {")\n", false, 20},
      {"()\n", false, 21},     {"a\n", false, 22},     {"(a)b", false, 23},
      {"((a))b", false, 24},   {"(a) b\n", false, 27}, {"(a)\tb\n", false, 27},
      {"a\t", false, 9},       {"()\t", false, 8},     {std::string("a\0", 2), false, 22},
      {"(ab\n", true, 13},     {"(a b\n", true, 14},   {"(a)(\n", true, 7},
      {"(a (b c\n", true, 14},
  };
}

// Depth 0 gives just the line feed.
std::string nestedSexp(unsigned depth) {
  std::string text;
  for (unsigned i = 0; i < depth; ++i)
    text += "(a";
  return text + std::string(depth, ')') + "\n";
}

} // namespace testsupport
