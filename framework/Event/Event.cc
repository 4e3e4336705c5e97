/*
 * Builds the out-of-line texts of the event records: a beam's text is formatted on each call, a
 * step event's message once, in its constructor.
 */
#include "Event/Event.hh"

#include <sstream>
#include <string>

namespace nalt {

std::string BeamEvent::toString() const {
  std::ostringstream out;
  // Eigen prints a column vector one coefficient per row, so the text spans three lines.
  out << "Beam: " << d_position;
  return out.str();
}

namespace {

std::string stepMessage(char const* which, unsigned step) {
  std::string message = " - run ";
  message += which;
  message += " step (";
  message += std::to_string(step);
  message += ") started";
  return message;
}

} // namespace

CurrentStepStartEvent::CurrentStepStartEvent(std::string const& type, std::string const& id, unsigned step)
    : BehaviorEvent(type, id, stepMessage("current", step)), d_step(step) {}

NextStepStartEvent::NextStepStartEvent(std::string const& type, std::string const& id, unsigned step)
    : BehaviorEvent(type, id, stepMessage("next", step)), d_step(step) {}

} // namespace nalt
