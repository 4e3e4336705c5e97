// The two text forms of a predicate tree: the protocol text and the diagnostic text.
#include "Predicate/Predicate.hh"

#include <ostream>
#include <sstream>

namespace nalt {

std::ostream& Predicate::generate(std::ostream& out) const {
  if (d_type == LEAF)
    return out << d_name;
  if (d_type == NAMED_LIST)
    out << '(' << d_name;
  for (auto const& child : d_nodes) {
    out << ' ';
    static_cast<Predicate const&>(*child).generate(out);
  }
  if (d_type == NAMED_LIST)
    out << ')';
  return out;
}

std::string Predicate::toString() const {
  std::ostringstream out;
  generate(out);
  return out.str();
}

std::ostream& operator<<(std::ostream& out, Predicate const& p) {
  if (p.getType() == Predicate::LEAF)
    return out << p.getName();
  out << '(' << p.getName();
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
