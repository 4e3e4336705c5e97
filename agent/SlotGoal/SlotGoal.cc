#include "SlotGoal/SlotGoal.hh"

#include <stdexcept>

namespace vorn {

SlotGoal::SlotGoal(std::initializer_list<char const*> names, double initial)
    : d_goal(new nalt::StateNode()), d_conjunct(new Conjunct()) {
  d_goal->addDisjunct()->addChild(d_conjunct);
  addNumbers(names, initial);
}

SlotGoal::SlotGoal(char const* textName, std::string const& text, std::initializer_list<char const*> names,
                   double initial)
    : d_goal(new nalt::StateNode()), d_conjunct(new Conjunct()), d_textName(textName), d_text(text),
      d_first(1) {
  d_goal->addDisjunct()->addChild(d_conjunct);
  d_conjunct->addVar(d_textName, d_text);
  addNumbers(names, initial);
}

void SlotGoal::addNumbers(std::initializer_list<char const*> names, double initial) {
  for (char const* name : names) {
    d_names.emplace_back(name);
    d_values.push_back(initial);
    d_conjunct->addVar(name, initial, initial);
  }
}

void SlotGoal::setText(std::string const& text) {
  if (d_first == 0)
    throw std::logic_error("SlotGoal: this goal has no text variable");
  if (text == d_text)
    return;
  d_text = text;
  nalt::AST::Node& node = d_conjunct->at(0);
  if (node.getRefCount() == 1)
    static_cast<nalt::StateVarNode&>(node).setTextValue(d_text);
  else
    d_conjunct->replace(0, new nalt::StateVarNode(d_textName, d_text));
}

void SlotGoal::set(unsigned index, double value) {
  // Equal values keep the node; a value that is not a number never equals, so it is always written.
  if (value == d_values[index])
    return;
  d_values[index] = value;
  nalt::AST::Node& node = d_conjunct->at(d_first + index);
  // Held by the conjunct alone (a child read it and let go): rewritten where it is.
  if (node.getRefCount() == 1)
    static_cast<nalt::StateVarNode&>(node).setRange(value, value);
  else
    d_conjunct->replace(d_first + index, new nalt::StateVarNode(d_names[index], value, value));
}

} // namespace vorn
