/*
 * Unpacks numbers from a received text. The constructor turns each character into a 6-bit slot,
 * and every read goes through readUnsignedIntBits, which takes bits at a shared position and moves
 * it on. Fields must therefore be read in the order and widths in which they were packed.
 */
#include "MessageReader/MessageReader.hh"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace vorn {

namespace {

// The refused character as it can be printed on a console: a blank as itself, a control
// character by its code.
std::string shown(char c) {
  if (c == ' ')
    return " ";
  char code[8];
  std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
  return code;
}

} // namespace

MessageReader::MessageReader(std::string const& text) : d_characters(0), d_position(0) {
  // Checked before the loop, which would otherwise write past the end of d_slots.
  if (text.size() > s_maxCharacters)
    throw std::runtime_error("Message is too long.");
  for (char c : text) {
    if (static_cast<unsigned char>(c) < '!')
      throw std::runtime_error("Invalid packed byte value: " + shown(c));
    // Characters outside the alphabet map to neighbouring values; only the low 6 bits are read.
    d_slots[d_characters++] = static_cast<std::uint8_t>(fromCharacter(static_cast<unsigned char>(c)) & 63);
  }
}

unsigned MessageReader::readUnsignedIntBits(unsigned bits) {
  if (bits == 0) {
    std::cerr << "Attempting to read zero bits." << std::endl;
    throw std::runtime_error("Must read at least one bit.");
  }
  if (bits > 32)
    throw std::runtime_error("Must read at most 32 bits.");
  unsigned available = d_characters * s_bitsPerCharacter;
  // Checked before any bit is taken, so a refused read leaves d_position where it was.
  if (d_position + bits > available) {
    std::cerr << "Attempting to read " << bits << " bits starting at " << d_position << " where "
              << d_characters << "*" << s_bitsPerCharacter << "=" << available << " bits are available."
              << std::endl;
    throw std::runtime_error("Insufficient bits left to read requested number of bits.");
  }
  std::uint32_t value = 0;
  // A field may cross slots: 4 bits from position 4 take bits 4 and 5 of slot 0 as value bits 0
  // and 1, then bits 0 and 1 of slot 1 as value bits 2 and 3.
  for (unsigned i = 0; i < bits; ++i, ++d_position)
    if ((d_slots[d_position / s_bitsPerCharacter] >> (d_position % s_bitsPerCharacter)) & 1u)
      value |= std::uint32_t(1) << i;
  return value;
}

unsigned MessageReader::readSide() {
  return readUnsignedIntBits(1);
}

unsigned MessageReader::readUnum() {
  return readUnsignedIntBits(4);
}

unsigned MessageReader::readMessageType() {
  return readUnsignedIntBits(3);
}

double MessageReader::readFixedPointBits(double max, unsigned bits) {
  if (max < 0)
    throw std::runtime_error("Max must be greater than zero.");
  unsigned n = readUnsignedIntBits(bits);
  // The largest n maps to max itself: with max 10 and 8 bits, 255 gives 10 and 51 gives 2. Zero
  // bits has already thrown, so the divisor is at least 1.
  return n / (std::ldexp(1.0, static_cast<int>(bits)) - 1) * max;
}

} // namespace vorn
