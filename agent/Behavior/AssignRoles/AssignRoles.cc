/*
 * Keeps the team's map from shirt number to role and announces it when it changes. generateGoal
 * drives the cycle: it recomputes the map when its timers allow, holds a change as pending until
 * the message slot comes up, then packs the map into the text. Computing, message and debug
 * drawing all work on the same d_roles, which starts with every number in the role of the same
 * number.
 */
#include "Behavior/AssignRoles/AssignRoles.hh"

#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Debugger/Debugger.hh"
#include "Message/Message.hh"
#include "RoleMessage/RoleMessage.hh"
#include "Shape/Labels.hh"
#include "Shape/Round.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <iostream>

namespace vorn {

namespace {

char const* const who = "AssignRoles::generateGoal";

// The cap keeps role and shirt numbers inside the formations array, which has s_maxPlayers + 1
// entries.
unsigned numberOfPlayers() {
  return std::min(static_cast<unsigned>(nalt::SWorldModel::getInstance().getNumberOfPlayers()),
                  RoleMatching::s_maxPlayers);
}

} // namespace

AssignRoles::AssignRoles(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("AssignRoles", id, behaviorTreeId),
      d_calculatePeriod(getConfParam<double>("/calculate-period-seconds", 0.1)),
      d_assignPeriod(getConfParam<double>("/assign-period-seconds", 3.0)), d_lastCalculation(0),
      d_lastAssignment(0), d_changed(false), d_goal("Say", "", {}) {
  buildStepTree({1});
  unsigned players = numberOfPlayers();
  for (unsigned u = 1; u <= players; ++u)
    d_roles[u] = u;
}

AssignRoles::~AssignRoles() = default;

nalt::rf<nalt::StateNode> AssignRoles::generateGoal(unsigned, unsigned) {
  double now = nalt::SClock::getInstance().getTime();
  bool says = false;
  // Both timers start at 0, so with the default periods nothing is computed until the clock has
  // passed 3 s.
  if (now - d_lastAssignment > d_assignPeriod) {
    if (now - d_lastCalculation > d_calculatePeriod) {
      // Only ever set here, not overwritten with false: d_roles already holds the new roles, so
      // the next calculation may report no change while this one is still unsaid.
      if (calculateRoleAssignments())
        d_changed = true;
      d_lastCalculation = now;
    }
    if (d_changed && Message::isSlot(Message::ROLE_ASSIGNMENT)) {
      d_text = createMessage();
      says = true;
      d_changed = false;
      d_lastAssignment = now;
    }
  }
  drawDebug();
  // Set in every cycle, so that a message goes out once and is not repeated from the goal of the
  // cycle before.
  d_goal.setText(says ? d_text : std::string());
  return d_goal.goal();
}

nalt::ConfidenceInterval AssignRoles::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  if (nalt::SAgentModel::getInstance().getUnum() == 1)
    return capable(nalt::SWorldModel::getInstance().getPlayMode() != nalt::Types::BEFORE_KICKOFF);
  std::cerr << "Only goalie (unum 1) should use the AssignRoles behavior" << std::endl;
  return capable(false);
}

bool AssignRoles::calculateRoleAssignments() {
  unsigned players = numberOfPlayers();
  // Entries 0 and 1 stay null, as matching is only given formations from role 2 on.
  nalt::rf<Formation> formations[RoleMatching::s_maxPlayers + 1];
  for (unsigned role = 2; role <= players; ++role)
    formations[role] = getFormation(role);
  d_matching.match(formations, players);
  bool changed = false;
  for (unsigned u = 1; u <= players; ++u) {
    unsigned role = d_matching.roleOf(u);
    if (role == 0)
      continue;
    // A number not yet in the map is inserted with role 0, so its first real role counts as a
    // change.
    unsigned& entry = d_roles[u];
    if (entry != role) {
      entry = role;
      changed = true;
    }
  }
  return changed;
}

std::string AssignRoles::createMessage() const {
  return RoleMessage::write(d_roles, nalt::SWorldModel::getInstance().getSide(), numberOfPlayers());
}

nalt::rf<Formation> AssignRoles::getFormation(unsigned role) const {
  return RoleMatching::formationOfRole(role, who);
}

void AssignRoles::drawDebug() const {
  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  unsigned players = numberOfPlayers();
  if (!debugger.isEnabled() || players < 2)
    return;
  for (unsigned u = 2; u <= players; ++u) {
    auto entry = d_roles.find(u);
    // A number without an entry is drawn at the role of its own number, the same default the
    // constructor sets.
    nalt::rf<Formation> formation = getFormation(entry == d_roles.end() ? u : entry->second);
    // A role without a formation has no place to show.
    if (!formation)
      continue;
    Eigen::Vector3d g = formation->getPositionGlobal();
    debugger.draw(new nalt::Circle(g, 0.6, Eigen::Vector4d(0, 0, 0, 0), "Role.Position", 2));
    debugger.draw(new nalt::Annotation(g, std::to_string(u), Eigen::Vector4d(0, 0.4, 0, 0), "Role.Unum"));
  }
}

} // namespace vorn
