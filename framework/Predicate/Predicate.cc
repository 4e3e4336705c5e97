#include "Predicate/Predicate.hh"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>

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

namespace {

/// Powers of ten that doubles hold exactly.
constexpr double s_powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

/// %.5g of value for the numbers that print without an exponent (1e-4 to 99999), written to text
/// with integer arithmetic; the length written, or 0 where the general routine must decide: the
/// scaled value too near half a unit of its last digit to round it surely, or outside that range.
std::size_t fastGeneral5(double value, char* text) {
  double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4 && magnitude < 99999.0))
    return 0;
  // Decimal exponent of the first digit, from -4 to 4; the table's values decide the boundaries
  // only approximately, so the scaled value is checked below.
  int exponent = 4;
  while (exponent > -4 && magnitude < s_powersOfTen[exponent + 4] * 1e-4)
    --exponent;
  double scaled = magnitude * s_powersOfTen[4 - exponent];
  double whole = std::floor(scaled);
  double fraction = scaled - whole;
  // One rounding in the product moves it by less than 2e-11 at this size.
  if (std::fabs(fraction - 0.5) < 1e-9 || scaled < 9999.5 || scaled >= 99999.5)
    return 0;
  auto digits = static_cast<unsigned>(whole) + (fraction > 0.5 ? 1 : 0);
  if (digits == 100000) {
    if (exponent == 4)
      return 0;
    digits = 10000;
    ++exponent;
  }
  char significant[5];
  for (int i = 4; i >= 0; --i) {
    significant[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  int last = 4;
  while (last > exponent && last > 0 && significant[last] == '0')
    --last;
  char* out = text;
  if (value < 0)
    *out++ = '-';
  if (exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > exponent; --i)
      *out++ = '0';
    for (int i = 0; i <= last; ++i)
      *out++ = significant[i];
  } else {
    for (int i = 0; i <= last; ++i) {
      *out++ = significant[i];
      if (i == exponent && i < last)
        *out++ = '.';
    }
  }
  return static_cast<std::size_t>(out - text);
}

} // namespace

void Predicate::setNumber(double value) {
  // General format with precision 5 is %.5g, independent of the locale; the joint speeds of every
  // cycle take the short way.
  char text[32];
  if (std::size_t length = fastGeneral5(value, text)) {
    d_name.assign(text, length);
    return;
  }
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 5);
  assert(result.ec == std::errc());
  d_name.assign(text, result.ptr);
}

rf<Predicate> const& Predicate::push(rf<Predicate> const& child) {
  addChild(child);
  return child;
}

} // namespace nalt
