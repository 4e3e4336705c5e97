/*
 * Parses a message into the Cochlea first, then updates the Clock, which reads its time from
 * there.
 */
#include "support/Perception.hh"

#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "support/Messages.hh"

namespace testsupport {

void perceive(std::string const& message) {
  nalt::Singleton<nalt::Cochlea>::getInstance().integrate(parseMessage(message));
  nalt::Singleton<nalt::Clock>::getInstance().update();
}

} // namespace testsupport
