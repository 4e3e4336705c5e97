#ifndef VORN_ROLEMATCHING_HH
#define VORN_ROLEMATCHING_HH

#include "Formation/Formation.hh"
#include "ObjectInfo/ObjectInfo.hh"
#include "Ref/Ref.hh"

#include <vector>

namespace vorn {

/// Who should play which role (a player-class index): each role goes to the team-mate nearest its
/// formation point. Roles are handed out from the highest number down to 2, each to the nearest
/// player not yet taken (ground plane, the lower shirt number on a tie); the goalkeeper always keeps
/// role 1. Candidates are the live team-mates other than the goalkeeper and the agent itself, at its
/// own estimated pose (the localiser never marks it alive). Because distances do not depend on the
/// frame, every player with the same picture of the game computes the same assignment, which the
/// central assignment (said by the goalkeeper) and the distributed one (each player on its own) rely on.
///
/// Used every cycle in distributed play: matching allocates nothing once constructed.
class RoleMatching {
public:
  /// Roles and shirt numbers run from 1 to this.
  static constexpr unsigned s_maxPlayers = 11;

  RoleMatching();

  /// The formation of role's player class in the current situation. A role without a class or
  /// formation gives null, after a line on standard error ("Empty player class in " who "! Role "
  /// role, or "Failed to get formation in " ...): such a role is left out of the matching.
  static nalt::rf<Formation> formationOfRole(unsigned role, char const* who);

  /// Matches the roles 2 to players (at most s_maxPlayers) whose formations are given, indexed by
  /// role; a null formation leaves its role out. Afterwards roleOf tells the result.
  void match(nalt::rf<Formation> const (&formations)[s_maxPlayers + 1], unsigned players);

  /// The role shirt number unum got in the last match; 0 when it got none.
  unsigned roleOf(unsigned unum) const { return unum <= s_maxPlayers ? d_roleOf[unum] : 0; }

private:
  std::vector<nalt::rf<nalt::PlayerInfo>> d_candidates;
  unsigned d_roleOf[s_maxPlayers + 1];
};

} // namespace vorn

#endif
