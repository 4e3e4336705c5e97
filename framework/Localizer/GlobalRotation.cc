// The torso orientation: carried forward by the gyroscope, pulled toward what the landmarks show.
#include "Localizer/KalmanLocalizer.hh"

#include "AgentModel/AgentModel.hh"
#include "Math/Math.hh"

#include <Eigen/LU>

namespace nalt {

namespace {

// Share of the way toward the observed orientation per vision cycle.
double const correctionRate = 0.05;

Eigen::Vector3d observedPosition(rf<ObjectInfo> const& landmark) {
  return landmark->observation->getMu().head<3>();
}

// Adds the unit vector of d to sum; false when d has no direction.
bool addDirection(Eigen::Vector3d const& d, Eigen::Vector3d& sum) {
  double length = d.norm();
  if (!(length > 0) || !std::isfinite(length))
    return false;
  sum += d / length;
  return true;
}

bool visible(KalmanLocalizer::LandmarkPair const& pair) {
  return pair.first->visible && pair.second->visible;
}

Eigen::Vector3d difference(KalmanLocalizer::LandmarkPair const& pair) {
  return observedPosition(pair.second) - observedPosition(pair.first);
}

// Adds the unit vectors from the first to the second landmark of every visible pair to sum; the
// number added.
int addDirections(KalmanLocalizer::LandmarkPairs const& pairs, Eigen::Vector3d& sum) {
  int added = 0;
  for (auto const& pair : pairs)
    if (visible(pair) && addDirection(difference(pair), sum))
      ++added;
  return added;
}

} // namespace

void KalmanLocalizer::updateGlobalRotation() {
  Cochlea const& cochlea = SCochlea::getInstance();
  AgentModel const& body = SAgentModel::getInstance();

  // The trapezoid rule over the gyro interval. An interval that does not run forward, or that
  // reaches back to before the first reading (the slot's first stamp counts from time 0), holds no
  // turn we could integrate.
  double dt = cochlea.getDt(Cochlea::iTorsoGyro);
  double previousStamp = cochlea.getTimestamp(Cochlea::iTorsoGyro) - dt;
  if (clockAdvanced(ROTATION_STEP) && dt > 0 && previousStamp > 0) {
    Eigen::Vector3d w = 0.5 * (body.getPrevGyro() + body.getGyro()) * dt;
    d_globalRotation = d_globalRotation * Math::makeRotation(w);
  }

  Eigen::Matrix3d observed;
  if (!tryObserveGlobalRotation(observed))
    return;
  Eigen::Matrix3d error = d_globalRotation.linear() * observed.inverse();
  Eigen::AngleAxisd angleAxis(error);
  Eigen::Affine3d correction(Eigen::AngleAxisd(-correctionRate * angleAxis.angle(), angleAxis.axis()));
  // Axes read from noisy landmarks need not be orthogonal; an error that is no rotation at all
  // has no angle to correct by.
  if (!correction.matrix().allFinite())
    return;
  d_globalRotation = correction * d_globalRotation;
}

bool KalmanLocalizer::tryObserveGlobalRotation(Eigen::Matrix3d& observed) {
  if (!d_newVision)
    return false;

  // The field's y axis as seen from the torso.
  Eigen::Vector3d y = Eigen::Vector3d::Zero();
  int j = addDirections(d_pairsAlongY, y);
  if (j == 0)
    return false;

  // The field's x axis: along the side lines, or else square to a goal line.
  Eigen::Vector3d x = Eigen::Vector3d::Zero();
  int i = addDirections(d_pairsAlongX, x);
  if (i == 0)
    for (auto const& triple : d_landmarkTriples)
      if (visible(triple.first) && visible(triple.second) &&
          addDirection(difference(triple.first).cross(difference(triple.second)), x))
        ++i;
  if (i == 0)
    return false;

  // Directions that cancel out leave no axis.
  x /= i;
  y /= j;
  if (!(x.norm() > 0) || !(y.norm() > 0))
    return false;
  x.normalize();
  y.normalize();
  Eigen::Vector3d z = x.cross(y);

  // Columns: the field's axes in the torso frame. Parallel axes span no frame.
  Eigen::Matrix3d fieldAxes;
  fieldAxes << x, y, z;
  Eigen::FullPivLU<Eigen::Matrix3d> lu(fieldAxes);
  if (!lu.isInvertible())
    return false;
  observed = lu.inverse();
  return true;
}

} // namespace nalt
