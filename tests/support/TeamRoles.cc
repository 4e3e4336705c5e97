/*
 * Sets up eleven player classes, each with a static formation on its own field point, and places
 * players on those points. rolePoint is the shared source of the coordinates, so the configured
 * formations and the placed players agree. A TeamRoles needs a living PlayerScene, whose reference
 * it keeps, and an AgentModel that already has its shirt number.
 */
#include "support/TeamRoles.hh"

#include "AgentModel/AgentModel.hh"
#include "BasicPCSelector/BasicPCSelector.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "Formation/Formation.hh"
#include "FormationFactory/FormationFactory.hh"
#include "PCSelector/PCSelector.hh"
#include "PlayerClass/PlayerClass.hh"
#include "SituationDetector/SituationDetector.hh"
#include "XVPlayerClass/XVPlayerClass.hh"
#include "XVSituationDetector/XVSituationDetector.hh"
#include "support/ConfText.hh"
#include "support/Formations.hh"
#include "support/TestBehaviors.hh"

namespace testsupport {

Eigen::Vector3d rolePoint(unsigned role) {
  // The factor 2.0 makes the sum floating-point although role is unsigned; role 6 gives (0, -4).
  return Eigen::Vector3d(-12.0 + 2.0 * role, role % 2 == 1 ? 4 : -4, 0);
}

std::string roleClassesXml(std::string const& tree, std::string const& keeperTree) {
  std::string xml;
  for (unsigned r = 1; r <= 11; ++r) {
    Eigen::Vector3d p = rolePoint(r);
    std::string id = "role" + std::to_string(r);
    xml += "<formation id='" + id + "' type='StaticFormation'><param><loc x='" + std::to_string(p.x()) +
           "' y='" + std::to_string(p.y()) + "'/></param></formation>";
    // Only class 1 can get keeperTree; an empty one leaves it with the common tree.
    xml += "<player-class index='" + std::to_string(r) + "'><behavior-tree refid='" +
           (r == 1 && !keeperTree.empty() ? keeperTree : tree) + "'/><formation refid='" + id +
           "'/></player-class>";
  }
  return xml;
}

void standOnRole(PlayerScene& scene, unsigned unum, unsigned role) {
  Eigen::Vector3d p = rolePoint(role);
  if (unum == nalt::SAgentModel::getInstance().getUnum())
    scene.me(p.x(), p.y());
  else
    scene.mate(unum, p.x(), p.y());
}

TeamRoles::TeamRoles(PlayerScene& scene, std::string const& extraXml) : d_scene(scene) {
  useConf(
      "<conf><behavior-tree id='t'><behaviors><behavior id='win' type='Leaf'/></behaviors></behavior-tree>" +
      roleClassesXml("t") + extraXml + "</conf>");
  // The order matters: types are registered before trees and formations are created from the
  // configuration, and the player classes, which refer to both by id, follow them.
  nalt::SBehaviorFactory::initialize();
  registerTestBehaviors();
  nalt::BehaviorTree::createBehaviorTrees();
  registerFormationTypes();
  vorn::Formation::createFormations();
  nalt::SSituationDetector::initialize<vorn::XVSituationDetector>();
  nalt::PlayerClass::createPlayerClasses<vorn::XVPlayerClass>();
  nalt::SPCSelector::initialize<vorn::BasicPCSelector>();
  // The shirt number doubles as the class index, so the agent starts in the class of its own
  // number.
  nalt::SPCSelector::getInstance().setPlayerClass(nalt::SAgentModel::getInstance().getUnum());
}

// Takes things down roughly in reverse: the selector goes before the classes, and the classes
// before the formations and trees they refer to.
TeamRoles::~TeamRoles() {
  nalt::SPCSelector::destroy();
  nalt::PlayerClass::s_playerClasses.clear();
  nalt::SSituationDetector::destroy();
  vorn::Formation::s_formationById.clear();
  nalt::BehaviorTree::s_behaviorTrees.clear();
  vorn::SFormationFactory::destroy();
  nalt::SBehaviorFactory::destroy();
}

void TeamRoles::everyoneOnTheirPoint() {
  for (unsigned u = 1; u <= 11; ++u)
    standOn(u, u);
}

} // namespace testsupport
