#ifndef NALT_ROBOVIZDATAGRAM_HH
#define NALT_ROBOVIZDATAGRAM_HH

#include <cstddef>
#include <string>

namespace nalt {

/// One visualiser command being put together. Every draw command is built from the same four
/// kinds of field: single bytes, six-character numbers, colour bytes and zero-ended texts.
/// The buffer is kept between commands, so building one allocates nothing once it has grown.
class RoboVizDatagram {
public:
  /// Characters of one number field.
  static constexpr std::size_t s_numberWidth = 6;

  /// Starts a new command.
  void clear() { d_bytes.clear(); }

  RoboVizDatagram& byte(unsigned char value);
  /// The value's fixed-point text with six decimals (as "%6f" prints it), cut to its first six
  /// characters: 1.5 -> "1.5000", -1234.5 -> "-1234.", 1234567 -> "123456".
  RoboVizDatagram& number(float value);
  /// A colour component of 0 to 1 as one byte (see colourByte).
  RoboVizDatagram& colour(float component);
  /// The text's bytes up to its first zero, then a zero byte; a null text is the zero byte alone.
  RoboVizDatagram& text(char const* text);

  char const* data() const { return d_bytes.data(); }
  std::size_t size() const { return d_bytes.size(); }

  /// Writes the six characters of a number field to out (no terminator). The full text is made in
  /// the "C" notation whatever the process locale is, in room for any value, before it is cut.
  static void formatNumber(float value, char* out);
  /// component × 255, truncated toward zero, low 8 bits: 1 -> 255, 0.5 -> 127, -0.5 -> 129.
  /// A value that is not a number or infinite gives 0.
  static unsigned char colourByte(float component);

private:
  std::string d_bytes;
};

} // namespace nalt

#endif
