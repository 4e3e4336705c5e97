#ifndef VORN_MESSAGE_HH
#define VORN_MESSAGE_HH

#include <cstdint>
#include <string>

namespace vorn {

/// What team-mates tell each other through the server's say channel: at most 20 characters of a
/// 64-character alphabet, 6 bits each, so 120 bits. Fields are packed least significant bit first
/// and may spill from one character into the next. The alphabet leaves out everything the server
/// would refuse or misread in a say text: blanks, parentheses, both quotes and the backslash.
///
/// Who may speak is fixed by the time: the 0.02 s steps go in pairs; the odd step of a pair is
/// nobody's, and the pairs take turns among N + 1 slots (N players per side), slot 0 carrying the
/// role assignment and slot u the broadcast of shirt number u. Speakers therefore never talk over
/// each other, which the server's hearing capacity (one team-mate message per listener every two
/// cycles) needs.
///
/// This base holds the packed characters; MessageWriter and MessageReader fill and read them.
class Message {
public:
  /// The kinds of message, 3 bits on the wire.
  enum MessageType { ROLE_ASSIGNMENT = 2, BROADCAST = 3 };

  /// Every role-assignment message carries it right after the side bit: a text of another program
  /// that happens to decode is not taken for ours.
  static constexpr std::uint16_t TEAM_MARKER = 0x6d31;

  static constexpr unsigned s_maxCharacters = 20;
  static constexpr unsigned s_bitsPerCharacter = 6;
  static constexpr unsigned s_maxBits = s_maxCharacters * s_bitsPerCharacter;

  /// The character that carries a 6-bit value (0 to 63).
  static char toCharacter(unsigned value);
  /// The value a character carries, by ranges; only its low 6 bits mean anything. The caller has
  /// refused characters below '!'.
  static unsigned fromCharacter(unsigned char c);
  /// Whether the server passes text on as it is: 1 to 20 printable characters, none of them a
  /// blank, a parenthesis, a quote or a backslash.
  static bool isSayable(std::string const& text);

  /// Whether this cycle (the Clock's time) belongs to type for this player (the AgentModel's shirt
  /// number, the WorldModel's number of players). A type without a slot throws std::runtime_error.
  static bool isSlot(MessageType type);
  /// The same for a given time, number of players and shirt number.
  static bool isSlot(MessageType type, double time, unsigned players, unsigned unum);

protected:
  Message();

  /// One 6-bit value per character.
  std::uint8_t d_slots[s_maxCharacters];
};

} // namespace vorn

#endif
