/*
 * Packs a role assignment into a message and takes one player's role back out of it. The message
 * holds no shirt numbers, so a role is known only by its position, and both directions must walk
 * the numbers from 2 upwards in the same order.
 */
#include "RoleMessage/RoleMessage.hh"

#include "Message/Message.hh"
#include "MessageReader/MessageReader.hh"
#include "MessageWriter/MessageWriter.hh"

#include <algorithm>
#include <iostream>

namespace vorn {

std::string RoleMessage::write(std::map<unsigned, unsigned> const& roles, nalt::Types::Side side,
                               unsigned players) {
  MessageWriter writer;
  writer.writeMessageType(Message::ROLE_ASSIGNMENT);
  writer.writeSide(side);
  writer.writeUnsignedIntBits(Message::TEAM_MARKER, 16);
  for (unsigned u = 2; u <= std::min(players, s_maxPlayers); ++u) {
    auto entry = roles.find(u);
    // For four players and the entries 2 to 3 and 3 to 2, the fields written are 3, 2, 4.
    writer.writeUnum(entry == roles.end() ? u : entry->second);
  }
  return writer.getMessageString();
}

unsigned RoleMessage::read(std::string const& text, nalt::Types::Side side, unsigned unum, unsigned players) {
  MessageReader reader(text);
  unsigned type = reader.readMessageType();
  // An unknown own side matches neither bit.
  if (reader.readSide() != static_cast<unsigned>(side))
    return 0;
  if (reader.readUnsignedIntBits(16) != Message::TEAM_MARKER || type != Message::ROLE_ASSIGNMENT)
    return 0;
  players = std::min(players, s_maxPlayers);
  for (unsigned u = 2; u <= players; ++u) {
    // Read before the test, since the fields of lower numbers must be consumed to reach the wanted
    // one: for unum 4, those of 2 and 3 go first.
    unsigned role = reader.readUnum();
    if (u != unum)
      continue;
    if (role > players || role < 2) {
      std::cerr << "Invalid roleId in message (" << role << ") so defaulting to unum (" << u << ")"
                << std::endl;
      role = u;
    }
    return role;
  }
  return 0;
}

} // namespace vorn
