#ifndef VORN_ASSIGNROLES_HH
#define VORN_ASSIGNROLES_HH

#include "Behavior/Behavior.hh"
#include "Formation/Formation.hh"
#include "RoleMatching/RoleMatching.hh"
#include "SlotGoal/SlotGoal.hh"

#include <map>
#include <string>

namespace vorn {

/// The goalkeeper's central role assignment: it matches the roles 2 to N to the team-mates nearest
/// their formation points (RoleMatching) and, when the assignment changed, says it to the team in
/// the role-assignment slot, at most once every "/assign-period-seconds" (default 3). Between two
/// messages it computes nothing; once the period has passed it computes at most once every
/// "/calculate-period-seconds" (default 0.1) until it has said the change. Its one slot gets the
/// goal "Say" (text): the packed message in the cycle it speaks, else empty.
///
/// Capable only on shirt number 1 and not before kick-off; anywhere else it reports the misuse on
/// standard error whenever it is asked.
class AssignRoles : public nalt::Behavior {
public:
  AssignRoles(std::string const& id, std::string const& behaviorTreeId);
  ~AssignRoles() override;

  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;

  /// Matches the roles again; true when some shirt number's role changed. Players that got no role
  /// keep theirs.
  bool calculateRoleAssignments();
  /// The role-assignment message of the current role map.
  std::string createMessage() const;
  /// The formation of a role's class now; null (reported) when there is none.
  nalt::rf<Formation> getFormation(unsigned role) const;
  /// Each field player's role formation point with its shirt number, while the debugger is on.
  void drawDebug() const;

  /// Shirt number to role, as last said (or about to be).
  std::map<unsigned, unsigned> const& getRoles() const { return d_roles; }

private:
  std::map<unsigned, unsigned> d_roles;
  double d_calculatePeriod;
  double d_assignPeriod;
  double d_lastCalculation;
  double d_lastAssignment;
  bool d_changed;
  RoleMatching d_matching;
  SlotGoal d_goal;
  /// The message text, kept so that its storage is reused.
  std::string d_text;
};

} // namespace vorn

#endif
