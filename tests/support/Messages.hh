#ifndef TESTS_SUPPORT_MESSAGES_HH
#define TESTS_SUPPORT_MESSAGES_HH

#include "Predicate/Predicate.hh"
#include "Ref/Ref.hh"

#include <cmath>
#include <string>

namespace testsupport {

/// The tree of one server message, parsed as the server link does it: byte by byte, then a line feed.
/// A malformed text fails the current test.
nalt::rf<nalt::Predicate> parseMessage(std::string const& text);

/// What the parser holds after feeding text as above, whether or not it is well formed: the root,
/// or the partly built list it stopped in (as the link hands it on after a parse error).
nalt::rf<nalt::Predicate> parsePartial(std::string const& text);

/// An angle of the messages (degrees) in radians, as the Cochlea gives it.
inline double rad(double degrees) {
  return degrees / 180 * M_PI;
}

} // namespace testsupport

#endif
