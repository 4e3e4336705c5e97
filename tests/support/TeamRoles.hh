#ifndef TESTS_SUPPORT_TEAMROLES_HH
#define TESTS_SUPPORT_TEAMROLES_HH

#include "support/PlayerScene.hh"

#include <Eigen/Core>
#include <string>

namespace testsupport {

/// The field point of role r's formation in TeamRoles: alternately 4 m left and right of the
/// centre line's axis, 2 m apart along x (role 1 at (-10, 4), role 11 at (10, 4)).
Eigen::Vector3d rolePoint(unsigned role);

/// Configuration elements of eleven player classes of the behaviour tree `tree` (class 1 of
/// `keeperTree` when one is given): class r holds one static formation, at rolePoint(r).
std::string roleClassesXml(std::string const& tree, std::string const& keeperTree = "");

/// Places team-mate unum (or the agent, when it has that shirt number) on role's point, alive.
void standOnRole(PlayerScene& scene, unsigned unum, unsigned role);

/// A team of eleven player classes on top of a PlayerScene: class r holds one static formation at
/// rolePoint(r) and the behaviour tree "t" (a "Leaf" win), with the formation
/// factory, the situation detector and a BasicPCSelector at the scene's shirt number, as the
/// player's start-up builds them. Undone by the destructor.
class TeamRoles {
public:
  /// extraXml joins the configuration (more trees, behaviour parameters).
  explicit TeamRoles(PlayerScene& scene, std::string const& extraXml = "");
  ~TeamRoles();

  TeamRoles(TeamRoles const&) = delete;
  TeamRoles& operator=(TeamRoles const&) = delete;

  /// Puts the agent and every team-mate 2 to 11 on its own role's point (the agent on the point of
  /// its shirt number), alive.
  void everyoneOnTheirPoint();
  void standOn(unsigned unum, unsigned role) { standOnRole(d_scene, unum, role); }

private:
  PlayerScene& d_scene;
};

} // namespace testsupport

#endif
