#include "Message/Message.hh"

#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "WorldModel/WorldModel.hh"

#include <cmath>
#include <stdexcept>

namespace vorn {

Message::Message() : d_slots{} {}

char Message::toCharacter(unsigned value) {
  value &= 63;
  // '!', then '#' to '&', '*' to '[' and ']' to 'e': the gaps are '"', '\'', '(', ')' and '\\'.
  if (value == 0)
    return '!';
  if (value <= 4)
    return static_cast<char>(value + 34);
  if (value <= 54)
    return static_cast<char>(value + 37);
  return static_cast<char>(value + 38);
}

unsigned Message::fromCharacter(unsigned char c) {
  if (c > '[')
    return c - 38;
  if (c > '&')
    return c - 37;
  if (c > '!')
    return c - 34;
  return 0;
}

bool Message::isSayable(std::string const& text) {
  if (text.empty() || text.size() > s_maxCharacters)
    return false;
  for (char c : text) {
    if (c <= ' ' || c > '~')
      return false;
    if (c == '(' || c == ')' || c == '"' || c == '\'' || c == '\\')
      return false;
  }
  return true;
}

bool Message::isSlot(MessageType type) {
  nalt::Clock const& clock = nalt::SClock::getInstance();
  nalt::AgentModel const& body = nalt::SAgentModel::getInstance();
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  return isSlot(type, clock.getTime(), static_cast<unsigned>(world.getNumberOfPlayers()), body.getUnum());
}

bool Message::isSlot(MessageType type, double time, unsigned players, unsigned unum) {
  double steps = time / 0.02;
  // A time before the start (or not a number) has no slot; 2^52 steps lie far beyond any game.
  if (!(steps >= 0) || steps > 4503599627370496.0)
    return false;
  auto step = static_cast<std::uint64_t>(steps);
  if (step % 2 == 1)
    return false;
  std::uint64_t slot = (step / 2) % (std::uint64_t(players) + 1);
  switch (type) {
  case ROLE_ASSIGNMENT:
    return slot == 0;
  case BROADCAST:
    // Shirt number 0 (not yet assigned) would otherwise speak in the role-assignment slot.
    return unum != 0 && slot == unum;
  }
  throw std::runtime_error("Unhandled MessageType in switch.");
}

} // namespace vorn
