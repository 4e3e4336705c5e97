#include "Formation/AttractedFormation.hh"

#include "Localizer/Localizer.hh"
#include "Predictor/Predictor.hh"
#include "Singleton/Singleton.hh"
#include "Util/Util.hh"

namespace vorn {

namespace {

// The widest the attraction lets a player stray sideways.
double const maxY = 5.5;
// Pressing: how much harder the ball pulls, and how near a lying team-mate must be to count.
double const pressFactor = 5;
double const pressLyingMargin = 2.0;

} // namespace

void AttractedFormation::readPulls() {
  d_ballAttraction = getParam<double>("/attraction/@ball");
  d_formationAttraction = getParam<double>("/attraction/@formation");
  d_ballDamping = getParam<double>("/damping/@ball");
  d_formationDamping = getParam<double>("/damping/@formation");
}

Eigen::Vector3d AttractedFormation::getAttractedPositionGlobal(Eigen::Vector3d const& p) const {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d const ballRest = Predictor::ballEndPosGlobal(true);
  Eigen::Vector3d me = myGlobal();
  me.z() = 0;
  // The ball's pull depends on how far the formation point is from the ball, not the agent.
  float ballPull =
      Util::getAttraction(static_cast<float>((ballRest - p).norm()), d_ballAttraction, d_ballDamping);
  float formationPull =
      Util::getAttraction(static_cast<float>((p - me).norm()), d_formationAttraction, d_formationDamping);
  nalt::rf<nalt::PlayerInfo> const& possessor = Util::s_possessor;
  if (possessor && possessor->isOpponent &&
      Util::otherTeamMateCloserTo(localizer.globalToLocal(ballRest), true, pressLyingMargin, true) == 0)
    ballPull *= pressFactor;
  Eigen::Vector3d const none = Eigen::Vector3d::Zero();
  Eigen::Vector3d q = me + ballPull * Util::normalizedOr(ballRest - me, none) +
                      formationPull * Util::normalizedOr(p - me, none);
  if (q.y() > maxY)
    q.y() = maxY;
  if (q.y() < -maxY)
    q.y() = -maxY;
  return q;
}

Eigen::Vector3d AttractedFormation::getAttractedPositionLocal(Eigen::Vector3d const& p) const {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  return localizer.globalToLocal(getAttractedPositionGlobal(localizer.localToGlobal(p)));
}

} // namespace vorn
