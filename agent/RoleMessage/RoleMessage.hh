#ifndef VORN_ROLEMESSAGE_HH
#define VORN_ROLEMESSAGE_HH

#include "Types/Types.hh"

#include <map>
#include <string>

namespace vorn {

/// The role-assignment message the goalkeeper says and every field player obeys: the type, the
/// sender's side (1 bit), Message::TEAM_MARKER (16 bits), then the roles of shirt numbers 2 to N,
/// 4 bits each (10 characters for eleven players). Writer and listener share this one layout.
class RoleMessage {
public:
  /// The message for roles (shirt number to role; a number without an entry keeps its own role).
  static std::string write(std::map<unsigned, unsigned> const& roles, nalt::Types::Side side,
                           unsigned players);

  /// The role the heard text gives shirt number unum of a side; 0 when the text is not a role
  /// assignment of that side (another side, an unknown own side, another marker or type) or unum is
  /// not in 2 to players, which changes nothing. A role outside 2 to players is replaced by unum,
  /// with a line on standard error. A text that cannot be read (too long, a character below '!',
  /// too short for its fields) throws std::runtime_error.
  static unsigned read(std::string const& text, nalt::Types::Side side, unsigned unum, unsigned players);

  /// Roles are 4 bits: more players than this cannot be told their role.
  static constexpr unsigned s_maxPlayers = 15;
};

} // namespace vorn

#endif
