#ifndef VORN_MESSAGEREADER_HH
#define VORN_MESSAGEREADER_HH

#include "Message/Message.hh"

#include <string>

namespace vorn {

/// Reads the fields of a heard team message in the order they were written. The text comes from
/// the network: every failure is a std::runtime_error, never a read beyond the text.
class MessageReader : public Message {
public:
  /// More than 20 characters, or a character below '!', fail. An empty text is taken (every read
  /// then fails).
  explicit MessageReader(std::string const& text);

  /// The next bits bits (1 to 32), least significant first.
  unsigned readUnsignedIntBits(unsigned bits);
  /// 1 bit: 0 left, 1 right.
  unsigned readSide();
  /// 4 bits.
  unsigned readUnum();
  /// 3 bits.
  unsigned readMessageType();
  /// n in bits bits as n / (2^bits - 1) max; a negative max fails.
  double readFixedPointBits(double max, unsigned bits);

  unsigned getCharacterCount() const { return d_characters; }
  unsigned getPosition() const { return d_position; }

private:
  unsigned d_characters;
  /// Bits read so far.
  unsigned d_position;
};

} // namespace vorn

#endif
