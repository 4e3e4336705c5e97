/*
 * Checks that a role assignment written for a team is read back by each field player as its own
 * role, and how a reader treats texts it cannot use. Expected texts are packed bit by bit with
 * MessageWriter, so the layout is pinned apart from RoleMessage::write. A reader has three
 * outcomes: 0 for a message that is not for it, its own shirt number when the role is invalid, and
 * an exception when the text is malformed.
 */
#include "RoleMessage/RoleMessage.hh"

#include "Message/Message.hh"
#include "MessageWriter/MessageWriter.hh"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using nalt::Types;
using vorn::Message;
using vorn::RoleMessage;

namespace {

// A role-assignment-like message with the given head and roles of shirt numbers 2 onward.
std::string forged(unsigned type, unsigned side, unsigned marker, std::vector<unsigned> const& roles) {
  // The head takes 3 + 1 + 16 = 20 bits and each role 4 more, in shirt order without the numbers
  // themselves. Position alone tells whose role it is: shirt u starts at bit 20 + 4 * (u - 2).
  vorn::MessageWriter writer;
  writer.writeUnsignedIntBits(type, 3);
  writer.writeUnsignedIntBits(side, 1);
  writer.writeUnsignedIntBits(marker, 16);
  for (unsigned role : roles)
    writer.writeUnsignedIntBits(role, 4);
  return writer.getMessageString();
}

// Index 0 belongs to shirt 2, so the 8 at index 5 is the role of shirt 7 and the 7 after it that
// of shirt 8.
std::vector<unsigned> const swapped = {2, 3, 4, 5, 6, 8, 7, 9, 10, 11};

} // namespace

TEST(RoleMessage, EveryFieldPlayerReadsItsOwnRole) {
  std::map<unsigned, unsigned> roles;
  for (unsigned u = 1; u <= 11; ++u)
    roles[u] = u;
  roles[7] = 8;
  roles[8] = 7;
  for (Types::Side side : {Types::LEFT, Types::RIGHT}) {
    std::string text = RoleMessage::write(roles, side, 11);
    EXPECT_EQ(forged(2, side, Message::TEAM_MARKER, swapped), text);
    // Ten roles make 20 + 40 = 60 bits, carried in 10 characters.
    EXPECT_EQ(10u, text.size());
    EXPECT_TRUE(Message::isSayable(text));
    for (unsigned u = 2; u <= 11; ++u)
      EXPECT_EQ(roles[u], RoleMessage::read(text, side, u, 11)) << u;
    // The goalkeeper, and shirt numbers the team does not have, read nothing for themselves.
    for (unsigned u : {0u, 1u, 12u})
      EXPECT_EQ(0u, RoleMessage::read(text, side, u, 11));
  }
  // Shirt numbers without an entry are said with their own role.
  EXPECT_EQ(forged(2, 0, Message::TEAM_MARKER, {2, 3, 4}), RoleMessage::write({}, Types::LEFT, 4));
}

TEST(RoleMessage, WhatIsNotOursChangesNothing) {
  struct Case {
    char const* what;
    std::string text;
    Types::Side side;
  };
  // Shirt 7 would read role 8 from the swapped roles, so a 0 shows that the message was passed
  // over. The last two texts are too short to hold its role, yet must not throw: a foreign head
  // settles the matter first.
  for (Case const& c :
       {Case{"the other side", forged(2, 1, Message::TEAM_MARKER, swapped), Types::LEFT},
        Case{"our side unknown", forged(2, 0, Message::TEAM_MARKER, swapped), Types::UNKNOWN_SIDE},
        Case{"another marker", forged(2, 0, Message::TEAM_MARKER ^ 1, swapped), Types::LEFT},
        Case{"a broadcast", forged(3, 0, Message::TEAM_MARKER, swapped), Types::LEFT},
        Case{"a short text of the other side", "-", Types::LEFT},
        Case{"another marker, cut short", forged(2, 0, 0, {}), Types::LEFT}}) {
    EXPECT_EQ(0u, RoleMessage::read(c.text, c.side, 7, 11)) << c.what;
  }
}

TEST(RoleMessage, MalformedTextsThrowAndInvalidRolesFallBack) {
  testing::internal::CaptureStderr();
  // A text may stop after the reader's own role: four roles are enough for shirt 5. Role 12
  // exceeds the 11 players, and below, 1 is the goalkeeper's and 0 is no role.
  EXPECT_EQ(5u, RoleMessage::read(forged(2, 0, Message::TEAM_MARKER, {2, 3, 4, 12}), Types::LEFT, 5, 11));
  EXPECT_EQ(3u, RoleMessage::read(forged(2, 0, Message::TEAM_MARKER, {2, 1}), Types::LEFT, 3, 11));
  EXPECT_EQ(3u, RoleMessage::read(forged(2, 0, Message::TEAM_MARKER, {2, 0}), Types::LEFT, 3, 11));
  EXPECT_EQ("Invalid roleId in message (12) so defaulting to unum (5)\n"
            "Invalid roleId in message (1) so defaulting to unum (3)\n"
            "Invalid roleId in message (0) so defaulting to unum (3)\n",
            testing::internal::GetCapturedStderr());

  // With roles for shirts 2 and 3 only, the text has 28 bits, while the role of shirt 7 would
  // start at bit 40.
  for (std::string text : {std::string(), std::string("a b"), std::string(21, 'a'),
                           forged(2, 0, Message::TEAM_MARKER, {2, 3}), std::string("!")}) {
    // Diagnostics are swallowed unchecked here; only the exception counts.
    testing::internal::CaptureStderr();
    EXPECT_THROW(RoleMessage::read(text, Types::LEFT, 7, 11), std::runtime_error) << text;
    testing::internal::GetCapturedStderr();
  }
}
