#ifndef TESTS_SUPPORT_CONFTEXT_HH
#define TESTS_SUPPORT_CONFTEXT_HH

#include <string>

// Needs no test framework: the benchmarks use it too. Failures throw std::runtime_error.

namespace testsupport {

/// Makes the XML text the process-wide configuration (read through a temporary file).
void useConf(std::string const& xml);

/// A configuration whose parameters element holds the given elements.
void useParameters(std::string const& elements);

/// Makes the configuration shipped in conf/ (with its includes) the process-wide one.
void useShippedConf();

} // namespace testsupport

#endif
