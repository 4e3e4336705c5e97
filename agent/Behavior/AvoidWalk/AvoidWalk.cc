#include "Behavior/AvoidWalk/AvoidWalk.hh"

#include "Util/Util.hh"
#include "WalkDirectionGoal/WalkDirectionGoal.hh"

#include "Localizer/Localizer.hh"
#include "Math/Math.hh"

#include <cmath>
#include <stdexcept>

namespace vorn {

AvoidWalk::AvoidWalk(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("AvoidWalk", id, behaviorTreeId), d_out(WalkDirectionGoal::slotGoal()) {
  buildStepTree({1});
}

nalt::rf<nalt::StateNode> AvoidWalk::generateGoal(unsigned, unsigned) {
  if (!d_goal)
    throw std::runtime_error("(AvoidWalk) no walk-direction goal given");
  WalkDirectionGoal walk = WalkDirectionGoal::read(*d_goal);
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  walk.dir.z() = 0;
  // No direction (or none that is a number) stays no direction.
  walk.dir = Util::normalizedOr(walk.dir, Eigen::Vector3d::Zero());

  Eigen::Vector3d ball = localizer.getBall()->getPositionLocal(true);
  if (Util::otherTeamMateCloserTo(ball, true, 0.7, false)) {
    Eigen::Vector3d const origin = Eigen::Vector3d::Zero();
    Eigen::Vector3d push = Eigen::Vector3d::Zero();
    bool pushed = false;
    for (nalt::rf<nalt::PlayerInfo> const& player : localizer.getPlayers()) {
      if (!player->alive || player->isMe)
        continue;
      Eigen::Vector3d p = player->getPositionLocal(true);
      double d = p.norm();
      // A record at the agent's own place gives no direction to give way in.
      if (!(d > 0) || d > REACH)
        continue;
      if (nalt::Math::atSameSideOf(origin, p, walk.dir)) {
        // Negative: away from the player, from about 0.97 when touching to about 0.03 at 2 m.
        double weight = std::atan(10 * (d - 1)) / M_PI - 0.5;
        push += p / d * weight;
        pushed = true;
      }
    }
    if (pushed)
      walk.dir += push;
  }
  return walk.writeTo(d_out);
}

} // namespace vorn
