#include "SlotGoal/SlotGoal.hh"

namespace vorn {

SlotGoal::SlotGoal(std::initializer_list<char const*> names, double initial)
    : SlotGoal(nullptr, nullptr, names, initial) {}

SlotGoal::SlotGoal(char const* textName, char const* text, std::initializer_list<char const*> names,
                   double initial)
    : d_goal(new nalt::StateNode()), d_conjunct(new Conjunct()) {
  d_goal->addDisjunct()->addChild(d_conjunct);
  if (textName) {
    d_conjunct->addVar(textName, text);
    d_first = 1;
  }
  for (char const* name : names) {
    d_names.emplace_back(name);
    d_values.push_back(initial);
    d_conjunct->addVar(name, initial, initial);
  }
}

void SlotGoal::set(unsigned index, double value) {
  // Equal values keep the node; a value that is not a number never equals, so it is always written.
  if (value == d_values[index])
    return;
  d_values[index] = value;
  d_conjunct->replace(d_first + index, new nalt::StateVarNode(d_names[index], value, value));
}

} // namespace vorn
