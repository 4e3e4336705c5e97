#include "Event/Event.hh"

#include <sstream>

namespace nalt {

std::string BeamEvent::toString() const {
  std::ostringstream out;
  out << "Beam: " << d_position;
  return out.str();
}

namespace {

std::string stepMessage(char const* which, unsigned step) {
  std::ostringstream out;
  out << " - run " << which << " step (" << step << ") started";
  return out.str();
}

} // namespace

CurrentStepStartEvent::CurrentStepStartEvent(std::string const& type, std::string const& id, unsigned step)
    : BehaviorEvent(type, id, stepMessage("current", step)), d_step(step) {}

NextStepStartEvent::NextStepStartEvent(std::string const& type, std::string const& id, unsigned step)
    : BehaviorEvent(type, id, stepMessage("next", step)), d_step(step) {}

} // namespace nalt
