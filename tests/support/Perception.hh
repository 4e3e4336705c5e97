#ifndef TESTS_SUPPORT_PERCEPTION_HH
#define TESTS_SUPPORT_PERCEPTION_HH

#include <string>

namespace testsupport {

/// Decodes one server message into the Cochlea singleton and updates the Clock singleton from it,
/// as the main loop does before the models update.
void perceive(std::string const& message);

} // namespace testsupport

#endif
