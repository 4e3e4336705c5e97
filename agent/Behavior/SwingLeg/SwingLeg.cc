/*
 * Plays back twelve fixed joint speeds, one per slot of a single step. The constructor parses and
 * checks the numbers and builds one goal from each, so generateGoal mainly hands out ready nodes
 * and update only decides how long the behaviour stays committed.
 */
#include "Behavior/SwingLeg/SwingLeg.hh"

#include "Conf/Conf.hh"
#include "StepTime/StepTime.hh"

#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace vorn {

SwingLeg::SwingLeg(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("SwingLeg", id, behaviorTreeId) {
  std::string where = "\"/speeds\" of behavior '" + d_id + "' in behavior tree '" + d_behaviorTreeId + "'";
  nalt::XMLNodeSet nodes = nalt::SConf::getInstance().getParams(d_behaviorTreeId, d_id, "/speeds");
  if (nodes.empty())
    throw std::runtime_error("SwingLeg: " + where + " is missing");
  std::string text = nodes.front().getContent();

  // Exactly twelve finite numbers, read in the "C" locale, and nothing else.
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  unsigned count = 0;
  double value;
  // The order of the tests matters: count comes first, so a thirteenth number is left unread for
  // the check below, and a non-finite value stops the loop before it is stored.
  while (count < s_slots && in >> value && std::isfinite(value))
    d_speeds[count++] = value;
  bool rest = !(in >> std::ws).eof();
  if (count < s_slots || rest)
    throw std::runtime_error("SwingLeg: " + where + " must be twelve numbers, not \"" + text + "\"");

  buildStepTree({s_slots});
  for (unsigned slot = 0; slot < s_slots; ++slot) {
    d_goals[slot] = new nalt::StateNode();
    d_goals[slot]->addDisjunct()->addConjunct()->addVar("Speed", d_speeds[slot], d_speeds[slot]);
  }
}

SwingLeg::~SwingLeg() = default;

nalt::rf<nalt::StateNode> SwingLeg::generateGoal(unsigned step, unsigned slot) {
  if (slot >= s_slots)
    return Behavior::generateGoal(step, slot);
  return d_goals[slot];
}

void SwingLeg::update() {
  Behavior::update();
  // Set after the base update, so this value is the one that stands.
  d_committed = secondsInStep(*this) < 0.1;
}

} // namespace vorn
