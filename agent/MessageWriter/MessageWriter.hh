#ifndef VORN_MESSAGEWRITER_HH
#define VORN_MESSAGEWRITER_HH

#include "Message/Message.hh"
#include "Types/Types.hh"

#include <string>

namespace vorn {

/// Packs fields into a team message, one after the other without padding, each from its least
/// significant bit up. Every failure throws std::runtime_error and leaves the fields written so far.
class MessageWriter : public Message {
public:
  MessageWriter();

  /// value in bits bits (1 to 32). A width outside that range, a value that does not fit and a field
  /// beyond the 120 bits fail (the last two also with a line on standard error).
  void writeUnsignedIntBits(unsigned value, unsigned bits);
  /// 1 bit: 0 for the left side, 1 for any other.
  void writeSide(nalt::Types::Side side);
  /// 4 bits.
  void writeUnum(unsigned unum);
  /// 3 bits.
  void writeMessageType(MessageType type);
  /// round((2^bits - 1) value / max), halves away from zero, in bits bits: value from 0 to max.
  /// A negative value or max, a value above max or one that is not a number fail; max 0 writes 0.
  void writeFixedPointBits(double value, double max, unsigned bits);

  /// One character per started 6 bits; empty when nothing was written.
  std::string getMessageString() const;
  /// The same into text (which keeps its storage when it is large enough).
  void getMessageString(std::string& text) const;
  /// The 20 slot values as decimal numbers on one line of standard output.
  void dump() const;

  unsigned getBitCount() const { return d_bitCount; }

private:
  unsigned d_bitCount;
};

} // namespace vorn

#endif
