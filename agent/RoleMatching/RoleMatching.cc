/*
 * Hands out roles greedily: from the highest role down, each formation point goes to the nearest
 * candidate that has no role yet. The table of roles by shirt number is both the result and the
 * record of who is taken, so it is cleared at the start of every match.
 */
#include "RoleMatching/RoleMatching.hh"

#include "Localizer/Localizer.hh"
#include "PlayerClass/PlayerClass.hh"
#include "Util/Util.hh"
#include "XVPlayerClass/XVPlayerClass.hh"

#include <algorithm>
#include <iostream>

namespace vorn {

RoleMatching::RoleMatching() : d_roleOf{} {
  d_candidates.reserve(s_maxPlayers);
}

nalt::rf<Formation> RoleMatching::formationOfRole(unsigned role, char const* who) {
  // The cast also gives null for a class of another kind, which is then reported as an empty one.
  nalt::rf<XVPlayerClass> playerClass =
      nalt::rf_dynamic_cast<XVPlayerClass>(nalt::PlayerClass::getPlayerClass(role));
  if (!playerClass) {
    std::cerr << "Empty player class in " << who << "! Role " << role << std::endl;
    return nalt::rf<Formation>();
  }
  nalt::rf<Formation> formation = playerClass->getFormation();
  if (!formation)
    std::cerr << "Failed to get formation in " << who << "! Role " << role << std::endl;
  return formation;
}

void RoleMatching::match(nalt::rf<Formation> const (&formations)[s_maxPlayers + 1], unsigned players) {
  std::fill(std::begin(d_roleOf), std::end(d_roleOf), 0u);
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  players = std::min(players, s_maxPlayers);
  // With fewer than two players the loop does not run and every entry stays 0.
  for (unsigned role = players; role >= 2; --role) {
    if (!formations[role])
      continue;
    Eigen::Vector3d point = formations[role]->getPositionLocal();
    d_candidates.clear();
    for (nalt::rf<nalt::PlayerInfo> const& mate : localizer.getTeamMates()) {
      bool present = mate->alive || mate->isMe;
      // The range test must come before the table lookup, because the shirt number is the index.
      if (present && !mate->isKeeper && mate->unum >= 1 && mate->unum <= s_maxPlayers &&
          d_roleOf[mate->unum] == 0)
        d_candidates.push_back(mate);
    }
    // Candidates come in shirt-number order and the nearest keeps the earlier one on a tie.
    if (nalt::rf<nalt::PlayerInfo> closest = Util::getClosestToLocal(d_candidates, point))
      d_roleOf[closest->unum] = role;
  }
}

} // namespace vorn
