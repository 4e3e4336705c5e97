// The field-frame filters of the agent itself, the ball and every player.
#include "Localizer/KalmanLocalizer.hh"

#include "WorldModel/WorldModel.hh"

namespace nalt {

namespace {

Eigen::Vector3d positionOf(Eigen::VectorXd const& mu) {
  return mu.head<3>();
}

Eigen::Vector3d velocityOf(Eigen::VectorXd const& mu) {
  return mu.tail<3>();
}

} // namespace

rf<Distribution> KalmanLocalizer::gaussian(Eigen::VectorXd const& mu, Eigen::MatrixXd const& sigma) {
  rf<Distribution> result = new NormalDistribution(6);
  result->init(mu, sigma);
  return result;
}

rf<Distribution> const& KalmanLocalizer::noise(rf<Distribution> const& noise, Eigen::VectorXd const& mean) {
  noise->setMu(mean);
  return noise;
}

bool KalmanLocalizer::measure(rf<Distribution> const& estimate, Eigen::VectorXd const& z,
                              Eigen::MatrixXd const& S) {
  if (!z.allFinite() || !S.allFinite())
    return false;
  Eigen::VectorXd const mu = estimate->getMu();
  Eigen::MatrixXd const sigma = estimate->getSigma();
  estimate->update(gaussian(z, S));
  // A measurement without variance where the estimate has none either (an object seen at distance 0,
  // the same message over and over) has no finite update: it is not taken.
  if (estimate->getMu().allFinite() && estimate->getSigma().allFinite())
    return true;
  estimate->setMu(mu);
  estimate->setSigma(sigma);
  return false;
}

Eigen::Vector3d KalmanLocalizer::rotate(Eigen::Vector3d const& torsoPoint) const {
  return d_globalRotation * torsoPoint;
}

Eigen::MatrixXd KalmanLocalizer::fieldCovariance(Eigen::MatrixXd const& observationSigma) const {
  Eigen::Matrix3d R = d_globalRotation.linear();
  Eigen::MatrixXd S = Eigen::MatrixXd::Zero(6, 6);
  S.topLeftCorner<3, 3>() = R * observationSigma.topLeftCorner<3, 3>() * R.transpose();
  S.bottomRightCorner<3, 3>() = R * observationSigma.bottomRightCorner<3, 3>() * R.transpose();
  return S;
}

void KalmanLocalizer::updateSelfGlobal() {
  rf<Distribution> const& estimate = d_me->globalDistribution;
  Eigen::Vector3d previous = positionOf(estimate->getMu());

  if (clockAdvanced(SELF_STEP))
    estimate->predict(d_identity, d_selfNoise);

  // Each landmark seen tells where we stand: its known place minus where it lies from us.
  if (d_newVision)
    for (auto const& landmark : d_landmarks) {
      if (!landmark->visible)
        continue;
      Eigen::Vector3d zp = positionOf(landmark->globalDistribution->getMu()) -
                           rotate(positionOf(landmark->observation->getMu()));
      Eigen::Vector3d zv = zp - previous;
      measure(estimate, joinPositionAndVelocityVectors(zp, zv),
              fieldCovariance(landmark->observation->getSigma()));
    }

  d_selfTranslation = Eigen::Affine3d(Eigen::Translation3d(positionOf(estimate->getMu())));
  d_globalTransformation = d_selfTranslation * d_globalRotation;
}

void KalmanLocalizer::updateBallGlobal() {
  Cochlea const& cochlea = SCochlea::getInstance();
  WorldModel const& world = SWorldModel::getInstance();
  rf<Distribution> const& estimate = d_ball->globalDistribution;

  if (clockAdvanced(BALL_STEP)) {
    // The ball rolls on and slows down in proportion to its speed (1/2.6 per second).
    Eigen::Vector3d u = velocityOf(estimate->getMu()) * (-0.01) * 38.46153846153846;
    estimate->predict(d_ballTransition, noise(d_ballNoise, d_control * u));
  }

  if (!d_newVision || !d_ball->visible)
    return;
  Eigen::Vector3d zp =
      positionOf(d_me->globalDistribution->getMu()) + rotate(positionOf(d_ball->observation->getMu()));
  Eigen::Vector3d zv = Eigen::Vector3d::Zero();
  // Outside play the ball lies still wherever the referee put it.
  if (world.getPlayMode() == Types::PLAY_ON) {
    Eigen::VectorXd last = d_ball->globalObservation->getMu();
    double dt = cochlea.getDt(Cochlea::iVisionBall);
    // Without time between the two sightings the velocity stays as last measured.
    zv = dt > 0 ? Eigen::Vector3d((zp - positionOf(last)) / dt) : velocityOf(last);
  }
  Eigen::VectorXd z = joinPositionAndVelocityVectors(zp, zv);
  Eigen::MatrixXd S = fieldCovariance(d_ball->observation->getSigma());
  if (!measure(estimate, z, S))
    return;
  d_ball->globalObservation->init(z, S);
}

void KalmanLocalizer::updatePlayersGlobal() {
  Eigen::Vector3d self = positionOf(d_me->globalDistribution->getMu());
  bool advanced = clockAdvanced(PLAYERS_STEP);
  Eigen::Matrix3d const R = d_globalRotation.linear();

  for (auto const& player : d_players) {
    rf<Distribution> const& estimate = player->globalDistribution;
    Eigen::VectorXd mu = estimate->getMu();
    Eigen::Vector3d previous = positionOf(mu);

    // Players stand where they were last seen; their velocity fades.
    if (advanced)
      estimate->predict(d_identity, noise(d_playerNoise, d_control * (-0.1 * velocityOf(mu))));

    if (!d_newVision || !player->visible)
      continue;
    Eigen::Vector3d observed = positionOf(player->observation->getMu());
    Eigen::Vector3d zp = self + rotate(observed);
    Eigen::Vector3d zv = zp - previous;
    if (!measure(estimate, joinPositionAndVelocityVectors(zp, zv),
                 fieldCovariance(player->observation->getSigma())))
      continue;
    player->alive = true;
    for (int part = 0; part < 4; ++part)
      if (player->bodyPartSeen[part])
        player->bodyPartsGlobal[part] = R * (player->bodyPartsLocal[part] - observed);
  }
}

} // namespace nalt
