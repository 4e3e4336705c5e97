// The two text forms of a predicate tree: the protocol text and the diagnostic text.
#include "Predicate/Predicate.hh"

#include <ostream>
#include <string>

namespace nalt {

void Predicate::appendTo(std::string& out) const {
  if (d_type == LEAF) {
    out += d_name;
    return;
  }
  if (d_type == NAMED_LIST) {
    out += '(';
    out += d_name;
  }
  // Leaves b and c in a list named a give "(a b c)"; in an anonymous list they give " b c",
  // leading blank included.
  for (auto const& child : d_nodes) {
    out += ' ';
    static_cast<Predicate const&>(*child).appendTo(out);
  }
  if (d_type == NAMED_LIST)
    out += ')';
}

std::ostream& Predicate::generate(std::ostream& out) const {
  // The text goes out in one insertion, so a field width set on out pads it as a whole.
  return out << toString();
}

std::string Predicate::toString() const {
  std::string text;
  appendTo(text);
  return text;
}

std::ostream& operator<<(std::ostream& out, Predicate const& p) {
  if (p.getType() == Predicate::LEAF)
    return out << p.getName();
  out << '(' << p.getName();
  // Written before the children are looked at, hence "(a )" for an empty list a.
  if (p.getType() == Predicate::NAMED_LIST)
    out << ' ';
  bool first = true;
  for (auto const& child : p) {
    if (!first)
      out << ' ';
    first = false;
    out << static_cast<Predicate const&>(*child);
  }
  return out << ')';
}

} // namespace nalt
