// The field-frame filters of the agent itself, the ball and every player.
#include "Localizer/KalmanLocalizer.hh"

#include "WorldModel/WorldModel.hh"

namespace nalt {

namespace {

// The process noise of the motion models: q I per cycle.
double const selfNoise = 0.0001;
double const ballNoise = 0.0005;
double const playerNoise = 0.003;

Eigen::Vector3d positionOf(Eigen::VectorXd const& mu) {
  return mu.head<3>();
}

Eigen::Vector3d velocityOf(Eigen::VectorXd const& mu) {
  return mu.tail<3>();
}

} // namespace

bool KalmanLocalizer::measure(rf<Distribution> const& estimate, Vector6d const& z, Matrix6d const& S) {
  if (!z.allFinite() || !S.allFinite())
    return false;
  NormalDistribution& gaussian = gaussianOf(estimate);
  Vector6d const mu = gaussian.getMu();
  Matrix6d const sigma = gaussian.covariance();
  gaussian.update(z, S);
  // A measurement without variance where the estimate has none either (an object seen at distance 0,
  // the same message over and over) has no finite update: it is not taken.
  if (gaussian.getMu().allFinite() && gaussian.covariance().allFinite())
    return true;
  gaussian.set(mu, sigma);
  return false;
}

Eigen::Vector3d KalmanLocalizer::rotate(Eigen::Vector3d const& torsoPoint) const {
  return d_globalRotation * torsoPoint;
}

KalmanLocalizer::Matrix6d KalmanLocalizer::fieldCovariance(Eigen::MatrixXd const& observationSigma) const {
  Eigen::Matrix3d R = d_globalRotation.linear();
  Matrix6d S = Matrix6d::Zero();
  S.topLeftCorner<3, 3>() = R * observationSigma.topLeftCorner<3, 3>() * R.transpose();
  S.bottomRightCorner<3, 3>() = R * observationSigma.bottomRightCorner<3, 3>() * R.transpose();
  return S;
}

void KalmanLocalizer::updateSelfGlobal() {
  rf<Distribution> const& estimate = d_me->globalDistribution;
  NormalDistribution& gaussian = gaussianOf(estimate);
  Eigen::Vector3d previous = positionOf(gaussian.getMu());

  if (clockAdvanced(SELF_STEP))
    gaussian.predictUnmoved(Vector6d::Zero(), selfNoise);

  // Each landmark seen tells where we stand: its known place minus where it lies from us.
  if (d_newVision)
    for (auto const& landmark : d_landmarks) {
      if (!landmark->visible)
        continue;
      Eigen::Vector3d zp = positionOf(landmark->globalDistribution->getMu()) -
                           rotate(positionOf(landmark->observation->getMu()));
      Eigen::Vector3d zv = zp - previous;
      measure(estimate, joinPositionAndVelocityVectors(zp, zv),
              fieldCovariance(landmark->observation->covariance()));
    }

  d_selfTranslation = Eigen::Affine3d(Eigen::Translation3d(positionOf(gaussian.getMu())));
  d_globalTransformation = d_selfTranslation * d_globalRotation;
}

void KalmanLocalizer::updateBallGlobal() {
  Cochlea const& cochlea = SCochlea::getInstance();
  WorldModel const& world = SWorldModel::getInstance();
  rf<Distribution> const& estimate = d_ball->globalDistribution;

  if (clockAdvanced(BALL_STEP)) {
    // The ball rolls on and slows down in proportion to its speed (1/2.6 per second).
    NormalDistribution& gaussian = gaussianOf(estimate);
    Eigen::Vector3d u = velocityOf(gaussian.getMu()) * (-0.01) * 38.46153846153846;
    gaussian.predict(d_ballTransition, d_control * u, ballNoise * Matrix6d::Identity());
  }

  if (!d_newVision || !d_ball->visible)
    return;
  Eigen::Vector3d zp =
      positionOf(d_me->globalDistribution->getMu()) + rotate(positionOf(d_ball->observation->getMu()));
  Eigen::Vector3d zv = Eigen::Vector3d::Zero();
  // Outside play the ball lies still wherever the referee put it.
  if (world.getPlayMode() == Types::PLAY_ON) {
    Eigen::VectorXd const& last = d_ball->globalObservation->getMu();
    double dt = cochlea.getDt(Cochlea::iVisionBall);
    // Without time between the two sightings the velocity stays as last measured.
    zv = dt > 0 ? Eigen::Vector3d((zp - positionOf(last)) / dt) : velocityOf(last);
  }
  Vector6d z = joinPositionAndVelocityVectors(zp, zv);
  Matrix6d S = fieldCovariance(d_ball->observation->covariance());
  if (!measure(estimate, z, S))
    return;
  d_ball->globalObservation->set(z, S);
}

void KalmanLocalizer::updatePlayersGlobal() {
  Eigen::Vector3d self = positionOf(d_me->globalDistribution->getMu());
  bool advanced = clockAdvanced(PLAYERS_STEP);
  Eigen::Matrix3d const R = d_globalRotation.linear();

  for (auto const& player : d_players) {
    rf<Distribution> const& estimate = player->globalDistribution;
    NormalDistribution& gaussian = gaussianOf(estimate);
    Eigen::Vector3d previous = positionOf(gaussian.getMu());

    // Players stand where they were last seen; their velocity fades.
    if (advanced)
      gaussian.predictUnmoved(d_control * (-0.1 * velocityOf(gaussian.getMu())), playerNoise);

    if (!d_newVision || !player->visible)
      continue;
    Eigen::Vector3d observed = positionOf(player->observation->getMu());
    Eigen::Vector3d zp = self + rotate(observed);
    Eigen::Vector3d zv = zp - previous;
    if (!measure(estimate, joinPositionAndVelocityVectors(zp, zv),
                 fieldCovariance(player->observation->covariance())))
      continue;
    player->alive = true;
    for (int part = 0; part < 4; ++part)
      if (player->bodyPartSeen[part])
        player->bodyPartsGlobal[part] = R * (player->bodyPartsLocal[part] - observed);
  }
}

} // namespace nalt
