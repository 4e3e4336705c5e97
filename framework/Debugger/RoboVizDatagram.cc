#include "Debugger/RoboVizDatagram.hh"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>

namespace nalt {

RoboVizDatagram& RoboVizDatagram::byte(unsigned char value) {
  d_bytes.push_back(static_cast<char>(value));
  return *this;
}

RoboVizDatagram& RoboVizDatagram::number(float value) {
  char field[s_numberWidth];
  formatNumber(value, field);
  d_bytes.append(field, s_numberWidth);
  return *this;
}

RoboVizDatagram& RoboVizDatagram::colour(float component) {
  return byte(colourByte(component));
}

RoboVizDatagram& RoboVizDatagram::text(char const* text) {
  if (text)
    d_bytes.append(text, std::strlen(text));
  d_bytes.push_back('\0');
  return *this;
}

void RoboVizDatagram::formatNumber(float value, char* out) {
  // The largest float has 39 integer digits; with sign, point and six decimals 64 is plenty.
  char full[64];
  auto result =
      std::to_chars(full, full + sizeof full, static_cast<double>(value), std::chars_format::fixed, 6);
  assert(result.ec == std::errc());
  auto length = static_cast<std::size_t>(result.ptr - full);
  // Only "inf", "nan" and their signed forms are shorter than the field: right-aligned as printf does.
  std::size_t pad = length < s_numberWidth ? s_numberWidth - length : 0;
  std::memset(out, ' ', pad);
  std::memcpy(out + pad, full, s_numberWidth - pad);
}

unsigned char RoboVizDatagram::colourByte(float component) {
  double scaled = static_cast<double>(component) * 255.0;
  if (!std::isfinite(scaled))
    return 0;
  // The low 8 bits of the truncated value, also for values no integer type holds.
  double low = std::fmod(std::trunc(scaled), 256.0);
  if (low < 0)
    low += 256.0;
  return static_cast<unsigned char>(low);
}

} // namespace nalt
