// The player's role: heard from the goalkeeper, or worked out by the player itself.
#include "VornAgent/VornAgent.hh"

#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Debugger/Debugger.hh"
#include "PCSelector/PCSelector.hh"
#include "RoleMessage/RoleMessage.hh"
#include "Shape/Labels.hh"
#include "Shape/Round.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <string>

namespace vorn {

namespace {

// The count is raised to at least 0 before the cast, since -1 as unsigned would be 4294967295 and
// pass as the full s_maxPlayers. The upper bound keeps role numbers inside d_roleFormations, which
// has s_maxPlayers + 1 entries.
unsigned numberOfPlayers() {
  return std::min(static_cast<unsigned>(std::max(nalt::SWorldModel::getInstance().getNumberOfPlayers(), 0)),
                  RoleMatching::s_maxPlayers);
}

} // namespace

// think() calls this after getPosition(), so a role that was heard overrides the one worked out in
// the same cycle.
void VornAgent::listen() {
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  nalt::Cochlea const& cochlea = nalt::SCochlea::getInstance();
  nalt::Clock const& clock = nalt::SClock::getInstance();
  // Nothing heard in this cycle.
  if (cochlea.getTimestamp(nalt::Cochlea::iHear) != clock.getTime())
    return;
  nalt::HeardMessage const& heard = cochlea.getHeardMessage();
  // Only our own team assigns our roles; a server that labels nothing is taken at its word.
  if (!heard.team.empty() && heard.team != cochlea.getTeamName())
    return;
  unsigned role = RoleMessage::read(heard.message, world.getSide(),
                                    nalt::SAgentModel::getInstance().getUnum(), numberOfPlayers());
  // Zero means no role for this player, and the selected class stays as it was.
  if (role != 0)
    nalt::SPCSelector::getInstance().setPlayerClass(role);
}

void VornAgent::getPosition() {
  unsigned const unum = nalt::SAgentModel::getInstance().getUnum();
  nalt::PCSelector& selector = nalt::SPCSelector::getInstance();
  // Shirt 1 skips the matching, so its own role map keeps its earlier entries.
  if (unum == 1) {
    selector.setPlayerClass(1);
    return;
  }

  unsigned const players = numberOfPlayers();
  // Roles index the array directly and start at 2, as role 1 belongs to the goalkeeper; entry 0 is
  // not filled either.
  for (unsigned role = 2; role <= players; ++role)
    d_roleFormations[role] = RoleMatching::formationOfRole(role, "VornAgent::getPosition");
  d_matching.match(d_roleFormations, players);

  // Set when the role of any player differs from the map, not just this one's. The map starts with
  // each shirt holding its own number, so shirt 5 matched to role 7 counts as a change once, and
  // the same result in the next cycle does not.
  bool changed = false;
  for (unsigned u = 1; u <= players; ++u) {
    unsigned role = d_matching.roleOf(u);
    if (role == 0)
      continue;
    unsigned& entry = d_roles[u];
    if (entry != role) {
      entry = role;
      changed = true;
    }
  }
  unsigned const mine = d_matching.roleOf(unum);

  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  if (debugger.isEnabled()) {
    // Without a role there is no formation to ask, so the circle falls on the field's origin.
    Eigen::Vector3d g = mine != 0 ? d_roleFormations[mine]->getPositionGlobal() : Eigen::Vector3d::Zero();
    g.z() = 0;
    Eigen::Vector4d const black(0, 0, 0, 1);
    debugger.draw(new nalt::Circle(g, 0.5, black, "Role.Circle", 2));
    debugger.draw(new nalt::Annotation(g, std::to_string(unum), black, "Role.Number"));
  }

  // A player that got no role keeps its class.
  if (changed && mine != 0)
    selector.setPlayerClass(mine);
}

} // namespace vorn
