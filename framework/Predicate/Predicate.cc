#include "Predicate/Predicate.hh"

#include <cassert>
#include <charconv>

namespace nalt {

int Predicate::s_predCount = 0;

Predicate::Predicate(std::string const& name, int type) : AST::Node(type), d_name(name) {
  ++s_predCount;
}

Predicate::Predicate(std::string&& name, int type) : AST::Node(type), d_name(std::move(name)) {
  ++s_predCount;
}

Predicate::~Predicate() {
  destroy();
}

void Predicate::destroy() {
  --s_predCount;
}

bool Predicate::isOk() const {
  return !d_name.empty();
}

bool Predicate::match(std::string const& key) const {
  return d_name == key;
}

rf<Predicate> Predicate::getChildPredicate(unsigned index) const {
  return rf_cast<Predicate>(getChild(index));
}

void Predicate::copy(Predicate const& other) {
  d_name = other.d_name;
}

void Predicate::pushLeaf(unsigned value) {
  push(new Predicate(std::to_string(value), LEAF));
}

void Predicate::pushLeaf(double value) {
  rf<Predicate> leaf = new Predicate(std::string(), LEAF);
  leaf->setNumber(value);
  push(leaf);
}

void Predicate::setNumber(double value) {
  // General format with precision 5 is %.5g, independent of the locale.
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 5);
  assert(result.ec == std::errc());
  d_name.assign(text, result.ptr);
}

rf<Predicate> const& Predicate::push(rf<Predicate> const& child) {
  addChild(child);
  return child;
}

} // namespace nalt
