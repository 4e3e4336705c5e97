/*
 * Answers distance and direction questions from the Localizer's local estimates, in which the
 * agent itself is the origin; the ball query reduces to the general position query.
 */
#include "WorldModel/WorldModel.hh"

#include "Localizer/Localizer.hh"
#include "Math/Math.hh"

namespace nalt {

int WorldModel::otherTeamMateCloserTo(Eigen::Vector3d const& pos, bool skipLying, bool countAll) {
  Localizer& localizer = Singleton<Localizer>::getInstance();
  double ownDistance = pos.norm();
  int count = 0;
  for (auto const& mate : localizer.getTeamMates()) {
    if (!mate->alive || mate->isMe)
      continue;
    Eigen::VectorXd m = mate->localDistribution->getMu();
    // Team mates are taken to be at height 0, so the height of pos counts in both distances.
    double distance = Eigen::Vector3d(m(0) - pos.x(), m(1) - pos.y(), -pos.z()).norm();
    // An equal distance is not closer, and the negated test also skips a distance that is NaN.
    if (!(distance < ownDistance) || (skipLying && mate->lying))
      continue;
    if (!countAll)
      return 1;
    ++count;
  }
  return count;
}

int WorldModel::otherTeamMateCloserToBall(bool skipLying, bool countAll) {
  Eigen::VectorXd ball = Singleton<Localizer>::getInstance().getBall()->localDistribution->getMu();
  return otherTeamMateCloserTo(Eigen::Vector3d(ball(0), ball(1), 0), skipLying, countAll);
}

Eigen::Vector3d WorldModel::getDirectionOfOpponentGoal() const {
  return Math::cartesianToPolar(Singleton<Localizer>::getInstance().getTheirGoalMidpointLocal());
}

} // namespace nalt
