#include "Predicate/Predicate.hh"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>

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
  d_lookupStamp = 0;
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
constexpr double s_powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// Numbers written with a decimal point, whatever the process's locale.
locale_t const s_cNumbers = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));

/// magnitude times ten to the power, in steps that doubles hold exactly; each step rounds once.
double timesPowerOfTen(double magnitude, int power) {
  for (; power > 22; power -= 22)
    magnitude *= s_powersOfTen[22];
  return magnitude * s_powersOfTen[power];
}

/// %.5g of 0 and of value from the smallest normal double to 99999 written to text with integer
/// arithmetic; the length written, or 0 where the general routine must decide: the scaled value
/// too near half a unit of its last digit to round it surely, or outside that range.
std::size_t fastGeneral5(double value, char* text) {
  if (value == 0) {
    // A joint at rest; a negative zero keeps its sign.
    std::memcpy(text, std::signbit(value) ? "-0" : "0", 2);
    return std::signbit(value) ? 2 : 1;
  }
  double magnitude = std::fabs(value);
  if (!(magnitude >= std::numeric_limits<double>::min() && magnitude < 99999.0))
    return 0;
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  // The decimal exponent of the first digit, as binary exponent times log10(2) in integers: this
  // or one more, seldom one off the other way (checked below).
  int exponent = ((static_cast<int>(bits >> 52) - 1023) * 78913) >> 18;
  double scaled = timesPowerOfTen(magnitude, 4 - exponent);
  if (scaled >= 100000.0) {
    ++exponent;
    scaled = timesPowerOfTen(magnitude, 4 - exponent);
  }
  if (!(scaled >= 9999.5 && scaled < 100000.0))
    return 0;
  double whole = static_cast<double>(static_cast<std::uint64_t>(scaled));
  double fraction = scaled - whole;
  // The product's roundings (at most 15) move it by less than 2e-10 at this size.
  if (std::fabs(fraction - 0.5) < 1e-9)
    return 0;
  auto digits = static_cast<unsigned>(whole) + (fraction > 0.5 ? 1 : 0);
  if (digits == 100000) {
    digits = 10000;
    ++exponent;
  }
  char significant[5];
  for (int i = 4; i >= 0; --i) {
    significant[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  // An exponent below -4 is written after the digits, as e-05.
  bool const scientific = exponent < -4;
  int const point = scientific ? 0 : exponent;
  int last = 4;
  while (last > point && last > 0 && significant[last] == '0')
    --last;
  char* out = text;
  if (value < 0)
    *out++ = '-';
  if (point < 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > point; --i)
      *out++ = '0';
    for (int i = 0; i <= last; ++i)
      *out++ = significant[i];
  } else {
    for (int i = 0; i <= last; ++i) {
      *out++ = significant[i];
      if (i == point && i < last)
        *out++ = '.';
    }
  }
  if (scientific) {
    *out++ = 'e';
    *out++ = '-';
    if (exponent <= -100)
      *out++ = static_cast<char>('0' + -exponent / 100);
    *out++ = static_cast<char>('0' + -exponent / 10 % 10);
    *out++ = static_cast<char>('0' + -exponent % 10);
  }
  return static_cast<std::size_t>(out - text);
}

} // namespace

void Predicate::setNumber(double value) {
  d_lookupStamp = 0;
  // General format with precision 5 is %.5g, independent of the locale; the joint speeds of every
  // cycle take the short way.
  char text[32];
  if (std::size_t length = fastGeneral5(value, text)) {
    d_name.assign(text, length);
    return;
  }
  // The rest through the C library in the "C" locale: the C++ library's routine for a precision
  // would map much of its code and tables back for the rest of the game.
  locale_t const previous = s_cNumbers ? uselocale(s_cNumbers) : locale_t(0);
  int const length = std::snprintf(text, sizeof text, "%.5g", value);
  if (s_cNumbers)
    uselocale(previous);
  assert(length > 0 && static_cast<std::size_t>(length) < sizeof text);
  d_name.assign(text, static_cast<std::size_t>(length));
}

rf<Predicate> const& Predicate::push(rf<Predicate> const& child) {
  assert(child);
  // Made in place: no reference to a node in between.
  d_nodes.emplace_back(child);
  return child;
}

} // namespace nalt
