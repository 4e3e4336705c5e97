/*
 * Pins down the bytes of a visualiser datagram: numbers as text of fixed width, colour components
 * as single bytes and texts closed by a zero. The static formatting functions are tested on their
 * own first, then the chained calls that append to one reusable buffer.
 */
#include "Debugger/RoboVizDatagram.hh"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using nalt::RoboVizDatagram;

namespace {

// The field has no closing zero, so its length must be passed along.
std::string field(float value) {
  char out[RoboVizDatagram::s_numberWidth];
  RoboVizDatagram::formatNumber(value, out);
  return std::string(out, sizeof out);
}

// Digits are cut, not rounded: 12.3456 gives 12.345.
TEST(RoboVizDatagram, NumbersAreTheirFixedTextCutToSixCharacters) {
  float const inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    char const* sent;
  } const cases[] = {
      {1.5f, "1.5000"},
      {-0.25f, "-0.250"},
      {12.3456f, "12.345"},
      {1234567.f, "123456"},
      {-1234.5f, "-1234."},
      {0.f, "0.0000"},
      {-2.f, "-2.000"},
      // The largest values print 39 digits before being cut; nothing is written past the field.
      {std::numeric_limits<float>::max(), "340282"},
      {-std::numeric_limits<float>::max(), "-34028"},
      {inf, "   inf"},
      {-inf, "  -inf"},
      {std::numeric_limits<float>::quiet_NaN(), "   nan"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(c.sent, field(c.value)) << c.value;
}

// Only the low eight bits remain: -0.5 gives -127, which is 256 - 127 = 129, and 2 gives 510 - 256
// = 254.
TEST(RoboVizDatagram, ColourBytesAreTheTruncatedLowBitsOf255Times) {
  struct Case {
    float component;
    int byte;
  } const cases[] = {
      {1.f, 255},
      {0.5f, 127},
      {0.f, 0},
      {-0.5f, 129},
      {2.f, 254},
      {1e30f, 0},
      {std::numeric_limits<float>::infinity(), 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (Case const& c : cases)
    EXPECT_EQ(c.byte, RoboVizDatagram::colourByte(c.component)) << c.component;
}

TEST(RoboVizDatagram, FieldsFollowEachOtherAndTextsEndInAZero) {
  RoboVizDatagram datagram;
  datagram.byte(1).byte(0).number(1.5f).colour(1.f).text("L.A1.Extra").text(nullptr);
  // The literal is split because a hex escape would swallow the digit after it. The length, 1 + 1
  // + 6 + 1 + 11 + 1 = 21, is given since the text contains zeros; the null text adds just its
  // closing zero.
  EXPECT_EQ(std::string("\x01\x00"
                        "1.5000\xff"
                        "L.A1.Extra\0\0",
                        21),
            std::string(datagram.data(), datagram.size()));

  // A new command starts empty.
  datagram.clear();
  datagram.byte(0).byte(0).text("R.A2");
  EXPECT_EQ(std::string("\0\0R.A2\0", 7), std::string(datagram.data(), datagram.size()));
}

} // namespace
