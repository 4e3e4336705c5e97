/*
 * Checks the text form of team messages from both ends: a writer packs numbers of chosen bit
 * widths into characters of six bits each, and a reader takes them out again. The text carries no
 * widths, so a reader has to ask for the same widths in the same order as they were written.
 * Refusals are compared by the exact text of the exception, and the bit count or position is
 * looked at afterwards to see that a refused call moved nothing. The last two tests leave the text
 * aside and check at which times a player may speak, first with given numbers and then with those
 * of the shared models.
 */
#include "Message/Message.hh"
#include "MessageReader/MessageReader.hh"
#include "MessageWriter/MessageWriter.hh"

#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using vorn::Message;
using vorn::MessageReader;
using vorn::MessageWriter;

namespace {

// The text of the exception f throws; "none" when it throws nothing.
template <class F>
std::string errorOf(F f) {
  // Only std::runtime_error and what derives from it is turned into text; an exception of another
  // type leaves errorOf and fails the test.
  try {
    f();
  } catch (std::runtime_error const& e) {
    return e.what();
  }
  return "none";
}

// One number and the width it is written with. The value has to fit the width, since the writer
// refuses 16 in four bits, for example.
struct Field {
  unsigned value;
  unsigned bits;
};

} // namespace

TEST(MessageWriter, FieldsRoundTripAcrossCharacterBoundaries) {
  // Widths chosen so that fields start and end at every offset within a character.
  std::vector<std::vector<Field>> const messages = {
      {{5, 3}, {9, 4}},
      {{1, 1}, {0, 1}, {63, 6}, {0x1ffff, 17}, {3, 2}},
      {{2, 3}, {1, 1}, {Message::TEAM_MARKER, 16}, {11, 4}, {0, 4}, {15, 4}, {7, 4}},
      {{0x7fffffff, 31}, {0xffffffff, 32}, {0x2aaaaaaa, 30}, {1, 27}},
      {{0, 31}, {0x15555, 17}, {0x3ff, 10}, {0xfff, 12}, {0, 1}, {0x155, 9}, {1, 20}},
  };
  // Each message gets its own writer. The fourth one adds up to 31 + 32 + 30 + 27 = 120 bits,
  // exactly what a writer can hold; one more bit there would throw.
  for (std::vector<Field> const& fields : messages) {
    MessageWriter writer;
    unsigned bits = 0;
    for (Field const& f : fields) {
      writer.writeUnsignedIntBits(f.value, f.bits);
      bits += f.bits;
    }
    std::string const text = writer.getMessageString();
    // Six bits go into a character and a started character counts whole: the 7 bits of the first
    // message give (7 + 5) / 6 = 2 characters, 120 bits give 20.
    ASSERT_EQ((bits + 5) / 6, text.size());
    MessageReader reader(text);
    for (Field const& f : fields)
      EXPECT_EQ(f.value, reader.readUnsignedIntBits(f.bits)) << f.bits << " bits";
  }
}

// Pins the exact characters, which the round trip cannot do: a writer and a reader that both
// changed the bit order would still agree with each other. 9 is binary 1001; its low three bits,
// 001, fill slot 0 above the 5, and its top bit moves on to slot 1.
TEST(MessageWriter, PacksLeastSignificantBitFirstAndSpills) {
  MessageWriter writer;
  EXPECT_EQ("", writer.getMessageString());
  writer.writeUnsignedIntBits(5, 3);
  writer.writeUnsignedIntBits(9, 4);
  // Slot 0 = 5 + 1 * 8 = 13 ('2'), slot 1 = the spilled top bit ('#').
  EXPECT_EQ("2#", writer.getMessageString());

  // Zeros take up room like other values: six zero bits fill one character, and a seventh bit
  // already starts the second.
  MessageWriter six;
  six.writeUnsignedIntBits(0, 6);
  EXPECT_EQ("!", six.getMessageString());
  six.writeUnsignedIntBits(0, 1);
  EXPECT_EQ("!!", six.getMessageString());
}

TEST(MessageWriter, RefusesWhatDoesNotFit) {
  // Four times 30 one-bits fill the 120 bits, so each of the 20 characters holds 63, written as
  // 'e'. After that even a zero of one bit is refused, and the count stays at 120.
  MessageWriter full;
  for (int i = 0; i < 4; ++i)
    full.writeUnsignedIntBits(0x3fffffff, 30);
  EXPECT_EQ(std::string(20, 'e'), full.getMessageString());
  EXPECT_EQ("Insufficient free bits to add requested number of bits.",
            errorOf([&] { full.writeUnsignedIntBits(0, 1); }));
  EXPECT_EQ(120u, full.getBitCount());

  // Four bits reach up to 15, so 16 is the smallest value refused. Widths run from 1 to 32.
  MessageWriter writer;
  EXPECT_EQ("Value is too large for number of bits specified.",
            errorOf([&] { writer.writeUnsignedIntBits(16, 4); }));
  EXPECT_EQ("Must allocate at least one bit.", errorOf([&] { writer.writeUnsignedIntBits(0, 0); }));
  EXPECT_EQ("Must allocate at most 32 bits.", errorOf([&] { writer.writeUnsignedIntBits(0, 33); }));
  // Still nothing written: each of the three refusals came before the writer changed its count.
  EXPECT_EQ(0u, writer.getBitCount());
}

// A value is scaled so that max becomes the largest number of the given width, then rounded: 15 of
// 30 in 8 bits is 0.5 * 255 = 127.5, written as 128. With one bit, 10 of 20 gives 0.5 and is
// written as 1. Zero of zero must come out as 0 although the quotient is undefined.
TEST(MessageWriter, FixedPoint) {
  struct Case {
    double value;
    double max;
    unsigned bits;
    unsigned written;
  };
  // 127.5 rounds away from zero.
  for (Case c : {Case{15, 30, 8, 128}, Case{30, 30, 8, 255}, Case{0, 30, 8, 0}, Case{10, 20, 1, 1},
                 Case{0.5, 1, 31, 1073741824u}, Case{0, 0, 8, 0}}) {
    MessageWriter writer;
    writer.writeFixedPointBits(c.value, c.max, c.bits);
    MessageReader reader(writer.getMessageString());
    EXPECT_EQ(c.written, reader.readUnsignedIntBits(c.bits)) << c.value << "/" << c.max;
  }
  MessageWriter writer;
  EXPECT_EQ("Value must be less or equal to max value.",
            errorOf([&] { writer.writeFixedPointBits(31, 30, 8); }));
  // Despite the wording of the message, zero itself is accepted, as the cases above show; negative
  // numbers are what it refuses.
  EXPECT_EQ("Value and max value must be greater than zero.",
            errorOf([&] { writer.writeFixedPointBits(-1, 30, 8); }));
  // 1 is also greater than -30, so the expected text fixes the order of the checks: the sign is
  // looked at before value and max are compared.
  EXPECT_EQ("Value and max value must be greater than zero.",
            errorOf([&] { writer.writeFixedPointBits(1, -30, 8); }));
  // NaN compares false with everything, so range checks written as comparisons would not stop it.
  EXPECT_EQ("Value and max value must be finite.", errorOf([&] { writer.writeFixedPointBits(NAN, 30, 8); }));
  EXPECT_EQ("Value and max value must be finite.",
            errorOf([&] { writer.writeFixedPointBits(1, INFINITY, 8); }));
  EXPECT_EQ("Must allocate at least one bit.", errorOf([&] { writer.writeFixedPointBits(1, 2, 0); }));
  EXPECT_EQ(0u, writer.getBitCount());

  writer.writeFixedPointBits(15, 30, 8);
  MessageReader reader(writer.getMessageString());
  // The way back is not exact: 128 / 255 * 30 is about 15.06. The bound is one whole step of the
  // scale, 30 / 255 or about 0.12.
  EXPECT_NEAR(15, reader.readFixedPointBits(30, 8), 30.0 / 255);
}

TEST(MessageAlphabet, EveryCharacterPassesTheServer) {
  // Collects the characters seen so far. Each new one is looked up before it is appended, so a
  // character used for two values is found.
  std::string written;
  for (unsigned v = 0; v < 64; ++v) {
    char c = Message::toCharacter(v);
    // The server passes printable characters except the blank and parentheses; a quote cuts or
    // breaks the message, and a backslash is left out as well.
    EXPECT_TRUE(c > ' ' && c <= '~') << v;
    EXPECT_EQ(std::string::npos, std::string("()\"'\\").find(c)) << v;
    EXPECT_EQ(v, Message::fromCharacter(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::string::npos, written.find(c)) << v;
    written += c;
  }
  // From '!' to 'e' there are 69 character codes; without the five left out, 64 remain, one for
  // each value of six bits.
  EXPECT_EQ('!', Message::toCharacter(0));
  EXPECT_EQ('e', Message::toCharacter(63));
  // Every character is sayable on its own, and so is every text a full writer makes.
  for (std::size_t i = 0; i < written.size(); i += 20)
    EXPECT_TRUE(Message::isSayable(written.substr(i, 20)));
  for (std::string text : {"", "a b", "ab(", "ab)", "a\"", "a'", "a\\", "\x7f", "\xc3\xa9"})
    EXPECT_FALSE(Message::isSayable(text)) << text;
  // The limit of 20 characters equals the 120 bits a writer takes.
  EXPECT_FALSE(Message::isSayable(std::string(21, 'a')));
  EXPECT_TRUE(Message::isSayable(std::string(20, 'a')));
}

TEST(MessageReader, RefusesHostileTexts) {
  EXPECT_EQ("Message is too long.", errorOf([] { MessageReader(std::string(21, 'a')); }));
  EXPECT_EQ("Message is too long.", errorOf([] { MessageReader(std::string(100000, 'a')); }));
  // The refused character ends the message: a printable one as it is, here the blank, others as \x
  // and two hex digits.
  EXPECT_EQ("Invalid packed byte value:  ", errorOf([] { MessageReader("ab cd"); }));
  // The length is given because a string built from the literal alone would end at the zero byte
  // and never show it to the reader.
  EXPECT_EQ("Invalid packed byte value: \\x00", errorOf([] { MessageReader(std::string("ab\0c", 4)); }));
  EXPECT_EQ("Invalid packed byte value: \\x0a", errorOf([] { MessageReader("a\n"); }));

  MessageReader empty("");
  EXPECT_EQ("Insufficient bits left to read requested number of bits.",
            errorOf([&] { empty.readUnsignedIntBits(1); }));

  // Two characters make 12 bits, 63 and then 0. The order of the reads below matters, as each
  // successful one moves the position on.
  MessageReader reader("e!");
  EXPECT_EQ("Must read at least one bit.", errorOf([&] { reader.readUnsignedIntBits(0); }));
  EXPECT_EQ("Must read at most 32 bits.", errorOf([&] { reader.readUnsignedIntBits(33); }));
  EXPECT_EQ(63u, reader.readUnsignedIntBits(6));
  EXPECT_EQ("Insufficient bits left to read requested number of bits.",
            errorOf([&] { reader.readUnsignedIntBits(7); }));
  // The refused read of 7 bits has not used up the 6 that were left, so the next line can still
  // read them.
  EXPECT_EQ(6u, reader.getPosition());
  EXPECT_EQ(0u, reader.readUnsignedIntBits(6));
  // By now no bits are left, so the expected text also shows that max is checked before the
  // remaining bits.
  EXPECT_EQ("Max must be greater than zero.", errorOf([&] { reader.readFixedPointBits(-1, 1); }));

  // Characters outside the alphabet (the five left out, those above 'e', bytes above 127) read as
  // some 6-bit value and never as more.
  MessageReader odd("\"'()\\~\x7f\x80\xff");
  // Nine characters, so nine reads of six bits use up the text exactly.
  for (int i = 0; i < 9; ++i)
    EXPECT_LT(odd.readUnsignedIntBits(6), 64u);
}

// Feeds random bytes to the reader and reads random widths until it throws. Lengths go up to 24,
// past the limit of 20, so the constructor refuses some texts and therefore stands inside the try.
TEST(MessageReader, RandomTextsReadOrFailCleanly) {
  std::mt19937 random(23);
  std::uniform_int_distribution<int> length(0, 24), byte(0, 255), width(1, 32);
  // Each refused read also writes a line on standard error.
  testing::internal::CaptureStderr();
  for (int i = 0; i < 2000; ++i) {
    std::string text(static_cast<std::size_t>(length(random)), ' ');
    for (char& c : text)
      c = static_cast<char>(byte(random));
    try {
      MessageReader reader(text);
      unsigned read = 0;
      // Left through the exception: each read takes at least one bit, so the text runs out in the
      // end.
      for (;;) {
        unsigned bits = static_cast<unsigned>(width(random));
        unsigned value = reader.readUnsignedIntBits(bits);
        read += bits;
        // A width of 32 is handled apart because shifting a 32-bit number by 32 is undefined.
        ASSERT_TRUE(bits == 32 || value < (1u << bits));
        ASSERT_LE(read, 6 * text.size());
      }
    } catch (std::runtime_error const&) {
    }
  }
  testing::internal::GetCapturedStderr();
}

// Time is cut into steps of 0.02 s and two steps make a slot. Slot 0 belongs to role assignment,
// slots 1 to 11 to the broadcast of the player with that number, and only the first step of a slot
// counts: 0.44 s is step 22, the start of slot 11, while 0.46 s is step 23 and too late.
TEST(MessageSlots, FollowTheTime) {
  struct Case {
    double time;
    Message::MessageType type;
    unsigned unum;
    bool slot;
  };
  // 11 players: 12 slots of two steps each, repeating every 0.48 s.
  for (Case c :
       {Case{0.04, Message::BROADCAST, 1, true}, Case{0.04, Message::ROLE_ASSIGNMENT, 1, false},
        Case{0.06, Message::BROADCAST, 1, false}, Case{0.46, Message::BROADCAST, 11, false},
        Case{0.46, Message::ROLE_ASSIGNMENT, 1, false}, Case{0.44, Message::BROADCAST, 11, true},
        Case{0.48, Message::ROLE_ASSIGNMENT, 2, true}, Case{0, Message::ROLE_ASSIGNMENT, 2, true},
        // 0.58 / 0.02 is just below 29: step 28, as at 0.56.
        Case{0.58, Message::BROADCAST, 2, true}, Case{0.56, Message::BROADCAST, 2, true},
        Case{0.48 * 1000 + 0.04 * 5, Message::BROADCAST, 5, true},
        // No shirt number yet, or one beyond the team: never a slot.
        Case{0, Message::BROADCAST, 0, false}, Case{0.48, Message::BROADCAST, 12, false},
        Case{-0.04, Message::ROLE_ASSIGNMENT, 2, false}, Case{NAN, Message::ROLE_ASSIGNMENT, 2, false},
        Case{1e300, Message::ROLE_ASSIGNMENT, 2, false}}) {
    EXPECT_EQ(c.slot, Message::isSlot(c.type, c.time, 11, c.unum))
        << c.time << " " << c.type << " " << c.unum;
  }
  // At 0.04 s player 1 could broadcast, so it is the type alone that is refused here.
  EXPECT_EQ("Unhandled MessageType in switch.",
            errorOf([] { Message::isSlot(static_cast<Message::MessageType>(1), 0.04, 11, 1); }));
}

// Without arguments for them, time and shirt number come from the models the scene sets. Player 3
// broadcasts in slot 3, which starts at 3 * 0.04 = 0.12 s; at 0.48 s the round is back at slot 0.
TEST(MessageSlots, ReadTheModels) {
  testsupport::PlayerScene scene(3);
  scene.time(0.12);
  EXPECT_TRUE(Message::isSlot(Message::BROADCAST));
  EXPECT_FALSE(Message::isSlot(Message::ROLE_ASSIGNMENT));
  scene.time(0.48);
  EXPECT_TRUE(Message::isSlot(Message::ROLE_ASSIGNMENT));
}
