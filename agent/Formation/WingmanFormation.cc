#include "Formation/WingmanFormation.hh"

#include "Localizer/Localizer.hh"
#include "Predictor/Predictor.hh"
#include "Singleton/Singleton.hh"
#include "Util/Util.hh"

namespace vorn {

Eigen::Vector3d WingmanFormation::getPositionGlobal() const {
  return Util::localizer().localToGlobal(getPositionLocal(), true);
}

Eigen::Vector3d WingmanFormation::getPositionLocal() const {
  nalt::Localizer const& loc = Util::localizer();
  Eigen::Vector3d const forward = loc.getForwardDirLocal();
  Eigen::Vector3d const right = loc.getRightDirLocal();
  Eigen::Vector3d const ball = ballLocalFlat();
  Eigen::Vector3d rest = Predictor::ballEndPosLocal(true);
  // A short roll is not worth chasing: stay with the ball itself.
  if ((rest - ball).norm() < 0.5)
    rest = ball;
  double closer = Util::otherTeamMateCloserTo(ball, true, 0.0, false) ? 1 : 0;
  // Toward the middle line from the ball's side (toward +y when it lies on the line).
  double toMiddle = ballGlobal().y() > 0 ? -1 : 1;
  double sideways = 1.5 * closer * toMiddle;
  return Eigen::Vector3d(rest.x() - 0.5 * forward.x() + sideways * right.x(),
                         rest.y() - 0.5 * forward.y() + sideways * right.y(), 0);
}

Eigen::Vector3d WingmanFormation::getFaceDirectionLocal() const {
  return Util::localizer().getTheirGoalMidpointLocal();
}

} // namespace vorn
