// The torso orientation: carried forward by the gyroscope, its tilt pulled toward the vertical the
// accelerometer reads, pulled toward what the landmarks show.
#include "Localizer/KalmanLocalizer.hh"

#include "AgentModel/AgentModel.hh"
#include "Math/Math.hh"

#include <Eigen/LU>
#include <cmath>

namespace nalt {

namespace {

// Share of the way toward the observed orientation per vision cycle.
double const correctionRate = 0.05;
// The longest gyro interval integrated, in seconds (the server's cycle is 0.02 s).
double const maxGyroInterval = 0.5;
// How much less the heading is known per cycle that the gyroscope carries it (rad^2): 0.4 degrees
// in a second.
double const headingNoise = 1e-6;
// Landmarks closer than this (metres) tell little of the heading and much of where we stand.
double const minBearingDistance = 1;
// Share of the tilt error the accelerometer takes away per cycle. It is trusted while it reads
// about gravity alone (within accelerationTolerance of it: no push, landing or step) and the torso
// hardly turns (below maxTiltRate, the rate the fall detection takes for falling). The gyroscope
// alone carried tilt errors of 30 degrees and more out of falls, and the referee moves and beams
// robots without a turn it could see: a robot that stood believed it lay, and the landmarks read
// through the tilt put it metres away. Only a gross error is taken out, all of it: the get-up
// motions were made with the gyroscope's orientation and hand over from one to the next by it, and
// taking out smaller errors as well slowed the type-1 get-ups from the front and a side by seconds.
double const tiltCorrectionRate = 0.05;
double const gravity = 9.81;
double const accelerationTolerance = 1.5;
double const maxTiltRate = 1.0;
double const grossTiltError = 60 * M_PI / 180;
double const tiltResetDone = 1 * M_PI / 180;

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

  // The trapezoid rule over the gyro interval. An interval that does not run forward, that
  // reaches back to before the first reading (the slot's first stamp counts from time 0), or that
  // is far longer than a few cycles holds no turn we could integrate.
  double dt = cochlea.getDt(Cochlea::iTorsoGyro);
  double previousStamp = cochlea.getTimestamp(Cochlea::iTorsoGyro) - dt;
  // The heading's uncertainty is known from the first beam on; until then the start pose is taken as
  // it is (its position too), and the bearings of the landmarks, read through it, are not used.
  bool advanced = clockAdvanced(ROTATION_STEP);
  if (advanced && d_headingVariance > 0)
    d_headingVariance += headingNoise;
  if (advanced && dt > 0 && dt <= maxGyroInterval && previousStamp > 0) {
    // Halved before they are added, so that no reading a message can hold overflows.
    Eigen::Vector3d w = 0.5 * dt * body.getPrevGyro() + 0.5 * dt * body.getGyro();
    Eigen::Affine3d turned = d_globalRotation * Math::makeRotation(w);
    if (turned.matrix().allFinite())
      d_globalRotation = turned;
  }
  if (advanced)
    correctTilt();

  Eigen::Matrix3d observed;
  if (tryObserveGlobalRotation(observed)) {
    Eigen::Matrix3d error = d_globalRotation.linear() * observed.inverse();
    Eigen::AngleAxisd angleAxis(error);
    Eigen::Affine3d correction(Eigen::AngleAxisd(-correctionRate * angleAxis.angle(), angleAxis.axis()));
    // Axes read from noisy landmarks need not be orthogonal; an error that is no rotation at all
    // has no angle to correct by.
    if (correction.matrix().allFinite())
      d_globalRotation = correction * d_globalRotation;
  }
  correctHeading();
}

// The accelerometer at rest reads gravity: the field's up in the torso frame. The orientation is
// turned a share of the way about the horizontal axis that brings that reading to the field's
// vertical, which leaves the heading as it is.
void KalmanLocalizer::correctTilt() {
  AgentModel const& body = SAgentModel::getInstance();
  Eigen::Vector3d const acceleration = body.getAcc();
  double const size = acceleration.norm();
  if (!(std::abs(size - gravity) < accelerationTolerance) || !(body.getGyro().norm() < maxTiltRate))
    return;
  Eigen::Vector3d const measured = acceleration / size;
  Eigen::Vector3d const up = d_globalRotation.linear() * measured;
  Eigen::Vector3d axis = up.cross(Eigen::Vector3d::UnitZ());
  double const sine = axis.norm();
  double const angle = std::atan2(sine, up.z());
  // A gross error is taken out until next to nothing is left.
  if (angle > grossTiltError)
    d_tiltReset = true;
  else if (angle < tiltResetDone)
    d_tiltReset = false;
  if (!d_tiltReset)
    return;
  // Upright, nothing to correct; upside down exactly, any horizontal axis serves.
  if (!(sine > 1e-9)) {
    if (!(up.z() < 0))
      return;
    axis = Eigen::Vector3d::UnitX();
  } else {
    axis /= sine;
  }
  Eigen::Affine3d correction(Eigen::AngleAxisd(tiltCorrectionRate * angle, axis));
  if (correction.matrix().allFinite())
    d_globalRotation = correction * d_globalRotation;
}

// From where we stand, each landmark seen lies in a known direction: the difference to the direction
// in which we see it is the heading's error. A heading a few degrees off turns a landmark 25 m away
// by metres, far more than the uncertainty of our position does, so the heading is corrected first
// and the landmarks then move the position through the corrected one. Each landmark counts by how
// well it tells the heading: its own noise and our position's uncertainty across its direction,
// both shrinking with its distance.
void KalmanLocalizer::correctHeading() {
  if (!d_newVision)
    return;
  Eigen::VectorXd const mu = d_me->globalDistribution->getMu();
  Eigen::MatrixXd const sigma = d_me->globalDistribution->getSigma();
  double positionVariance = 0.5 * (sigma(0, 0) + sigma(1, 1));
  double weights = 0;
  double weightedError = 0;
  double weightedPosition = 0;
  for (auto const& landmark : d_landmarks) {
    // The centre circle is read from the lines: no bearing to trust.
    if (!landmark->visible || landmark == d_centerCircle)
      continue;
    Eigen::Vector3d seen = rotate(observedPosition(landmark));
    Eigen::Vector3d expected = landmark->globalDistribution->getMu().head<3>() - mu.head<3>();
    double distance = expected.head<2>().norm();
    double noise = landmark->observation->getSigma()(0, 0) / (distance * distance);
    if (!(distance > minBearingDistance) || !(seen.head<2>().norm() > minBearingDistance) || !(noise > 0) ||
        !std::isfinite(noise))
      continue;
    double error =
        std::remainder(std::atan2(expected.y(), expected.x()) - std::atan2(seen.y(), seen.x()), 2 * M_PI);
    weights += 1 / noise;
    weightedError += error / noise;
    weightedPosition += positionVariance / (distance * distance) / noise;
  }
  if (!(weights > 0))
    return;
  double error = weightedError / weights;
  // The landmarks' noise averages out; our position's error is shared by all of them.
  double measurementVariance = 1 / weights + weightedPosition / weights;
  double gain = d_headingVariance / (d_headingVariance + measurementVariance);
  Eigen::Affine3d turn(Eigen::AngleAxisd(gain * error, Eigen::Vector3d::UnitZ()));
  if (!std::isfinite(gain) || !turn.matrix().allFinite())
    return;
  d_globalRotation = turn * d_globalRotation;
  d_headingVariance *= 1 - gain;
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
