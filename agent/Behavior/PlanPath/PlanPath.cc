/*
 * Takes the goal's local target into field coordinates, plans there, and turns one point of the
 * way back into the agent's local frame.
 */
#include "Behavior/PlanPath/PlanPath.hh"

#include "Localizer/Localizer.hh"
#include "WalkDirectionGoal/WalkDirectionGoal.hh"

#include <stdexcept>

namespace vorn {

PlanPath::PlanPath(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("PlanPath", id, behaviorTreeId), d_out(WalkDirectionGoal::slotGoal()) {
  buildStepTree({1});
}

nalt::rf<nalt::StateNode> PlanPath::generateGoal(unsigned, unsigned) {
  if (!d_goal)
    throw std::runtime_error("(PlanPath) no walk-direction goal given");
  WalkDirectionGoal walk = WalkDirectionGoal::read(*d_goal);
  nalt::Localizer& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  d_planner.plan(localizer.localToGlobal(walk.dir, true), d_path);
  for (std::size_t i = 0; i < d_path.size(); ++i) {
    Eigen::Vector3d local = localizer.globalToLocal(d_path[i], true);
    // Height is left out of the distance. With points 0.1, 0.15 and 0.6 m away the third is taken;
    // an empty path skips the loop and leaves walk.dir as read.
    if (local.head<2>().norm() > REACHED || i + 1 == d_path.size()) {
      walk.dir = local;
      break;
    }
  }
  return walk.writeTo(d_out);
}

} // namespace vorn
