/*
 * Packs unsigned fields of chosen widths into 6-bit slots and turns the used slots into text. The
 * side, number, type and fixed-point writers all end in writeUnsignedIntBits, which alone sets
 * slot bits and advances d_bitCount. The text carries no field marks, so a reader has to ask for
 * the same widths in the same order.
 */
#include "MessageWriter/MessageWriter.hh"

#include <cmath>
#include <cstdint>
#include <iostream>
#include <stdexcept>

namespace vorn {

MessageWriter::MessageWriter() : d_bitCount(0) {}

void MessageWriter::writeUnsignedIntBits(unsigned value, unsigned bits) {
  if (bits == 0)
    throw std::runtime_error("Must allocate at least one bit.");
  if (bits > 32)
    throw std::runtime_error("Must allocate at most 32 bits.");
  // Shifted in 64 bits, since shifting a 32-bit one by a width of 32 would be undefined.
  if (std::uint64_t(value) >= (std::uint64_t(1) << bits)) {
    std::cerr << "Attempting to write value " << value << " into a space with only " << bits << " bits."
              << std::endl;
    throw std::runtime_error("Value is too large for number of bits specified.");
  }
  if (d_bitCount + bits > s_maxBits) {
    // The first number is the width, not the value.
    std::cerr << "Attempting to write value " << bits << " bits at position " << d_bitCount
              << " but max length is " << s_maxBits << "." << std::endl;
    throw std::runtime_error("Insufficient free bits to add requested number of bits.");
  }
  // A field may straddle two slots: 5 in 3 bits at position 4 sets bit 4 of slot 0 and bit 0 of
  // slot 1.
  for (unsigned i = 0; i < bits; ++i, ++d_bitCount)
    if ((value >> i) & 1u)
      d_slots[d_bitCount / s_bitsPerCharacter] |= std::uint8_t(1u << (d_bitCount % s_bitsPerCharacter));
}

void MessageWriter::writeSide(nalt::Types::Side side) {
  writeUnsignedIntBits(side == nalt::Types::LEFT ? 0 : 1, 1);
}

void MessageWriter::writeUnum(unsigned unum) {
  writeUnsignedIntBits(unum, 4);
}

void MessageWriter::writeMessageType(MessageType type) {
  writeUnsignedIntBits(static_cast<unsigned>(type), 3);
}

void MessageWriter::writeFixedPointBits(double value, double max, unsigned bits) {
  if (value < 0 || max < 0)
    throw std::runtime_error("Value and max value must be greater than zero.");
  // NaN gets past the comparison above, which is false for it, and is caught here.
  if (!std::isfinite(value) || !std::isfinite(max))
    throw std::runtime_error("Value and max value must be finite.");
  if (value > max)
    throw std::runtime_error("Value must be less or equal to max value.");
  // A width writeUnsignedIntBits refuses is refused before any arithmetic with it.
  if (bits == 0 || bits > 32) {
    writeUnsignedIntBits(0, bits);
    return;
  }
  // The highest step: 5 of max 10 in 4 bits is 15 * 5 / 10 = 7.5, stored as 8, and 10 is stored as
  // 15.
  double steps = std::ldexp(1.0, static_cast<int>(bits)) - 1;
  // With max 0 the value is 0 too: the bottom of the range.
  double scaled = max > 0 ? std::round(steps * value / max) : 0;
  writeUnsignedIntBits(static_cast<unsigned>(scaled), bits);
}

std::string MessageWriter::getMessageString() const {
  std::string text;
  getMessageString(text);
  return text;
}

void MessageWriter::getMessageString(std::string& text) const {
  // Rounds up to keep a partly filled last slot: 13 bits give 18 / 6 = 3 characters.
  unsigned characters = (d_bitCount + s_bitsPerCharacter - 1) / s_bitsPerCharacter;
  text.resize(characters);
  for (unsigned i = 0; i < characters; ++i)
    text[i] = toCharacter(d_slots[i]);
}

void MessageWriter::dump() const {
  for (std::uint8_t slot : d_slots)
    std::cout << unsigned(slot) << ' ';
  std::cout << std::endl;
}

} // namespace vorn
