// The camera's polar observations turned into torso-frame measurements with their noise.
#include "Localizer/KalmanLocalizer.hh"

#include "AgentModel/AgentModel.hh"
#include "Math/Math.hh"
#include "WorldModel/WorldModel.hh"

#include <cassert>
#include <cmath>

namespace nalt {

namespace {

// The camera's noise: a relative distance error and one angle error each way (radians), as the
// server adds them: 0.1480 degrees horizontally, 0.1225 degrees vertically.
double const distanceNoise = 0.0965 / 100;
double const horizontalNoise = 0.002583087292951608;
double const verticalNoise = 0.002138028333693054;

// Field lines end at the corner flags: the end points near a flag sharpen its position.
double const flagLineDistance = 0.4;

// The perception slots of a player's body parts, in body-part order: left lower arm, right lower
// arm, left foot, right foot.
Cochlea::InfoID bodyPartSlot(PlayerInfo const& player, int part) {
  static Cochlea::InfoID const mates[4] = {Cochlea::iLLowerArmTeamMate1, Cochlea::iRLowerArmTeamMate1,
                                           Cochlea::iLFootTeamMate1, Cochlea::iRFootTeamMate1};
  static Cochlea::InfoID const opponents[4] = {Cochlea::iLLowerArmOpponent1, Cochlea::iRLowerArmOpponent1,
                                               Cochlea::iLFootOpponent1, Cochlea::iRFootOpponent1};
  Cochlea::InfoID first = player.isTeamMate ? mates[part] : opponents[part];
  return static_cast<Cochlea::InfoID>(first + player.unum - 1);
}

// The flag's polar value averaged with the seen line end points near it. The lines' end points
// in order, each with the cartesian point the Cochlea made of it once: converting every end point
// again for every flag in view was the cycle's largest share of sines and cosines.
Eigen::Vector3d averageWithLineEnds(Eigen::Vector3d const& flag, Cochlea::VisibleLines const& lines) {
  Eigen::Vector3d f = Math::polarToCartesian(flag);
  Eigen::Vector3d sum = flag;
  int counted = 0;
  auto add = [&](Eigen::Vector3d const& polar, Eigen::Vector3d const& cartesian) {
    if ((cartesian - f).norm() < flagLineDistance) {
      sum += polar;
      ++counted;
    }
  };
  for (auto const& line : lines) {
    add(line.polar1, line.cartesian1);
    add(line.polar2, line.cartesian2);
  }
  return sum / (counted + 1);
}

} // namespace

void KalmanLocalizer::updateRaw() {
  Cochlea const& cochlea = SCochlea::getInstance();
  WorldModel const& world = SWorldModel::getInstance();
  SAgentModel::getInstance();
  if (!d_newVision)
    return;

  // Stamps are the server's times with two decimals; the single-precision time meets them within rounding.
  double now = static_cast<float>(world.getTime());
  auto seen = [&](Cochlea::InfoID id) { return now - cochlea.getTimestamp(id) < 0.005; };
  Eigen::Affine3d const head = headTransform();

  for (auto const& object : d_objects) {
    if (object->isPlayer)
      for (bool& partSeen : static_cast<PlayerInfo&>(*object).bodyPartSeen)
        partSeen = false;
    object->visible = false;
  }

  for (auto const& object : d_objects) {
    if (object->isPlayer) {
      PlayerInfo& player = static_cast<PlayerInfo&>(*object);
      // What we see of ourselves (our own arms) is no observation of anybody.
      if (player.isMe)
        continue;
      for (int part = 0; part < 4; ++part) {
        Cochlea::InfoID slot = bodyPartSlot(player, part);
        if (!seen(slot))
          continue;
        player.bodyPartSeen[part] = true;
        player.bodyPartsLocal[part] = head * Math::polarToCartesian(cochlea.getInfo(slot).head<3>());
      }
    }

    Cochlea::InfoID infoId = getCochleaIdForObject(object);
    assert(infoId != Cochlea::iNone);
    if (!seen(infoId))
      continue;

    Eigen::Vector3d s = cochlea.getInfo(infoId).head<3>();
    if (object->isFlag)
      s = averageWithLineEnds(s, cochlea.getLines());
    Eigen::Vector3d p = head * Math::polarToCartesian(s);

    Eigen::Vector3d noisy(s(0) + s(0) * distanceNoise, s(1) + horizontalNoise, s(2) + verticalNoise);
    double V = (head * Math::polarToCartesian(noisy) - p).norm();

    Eigen::VectorXd const& previous = object->observation->getMu();
    Eigen::MatrixXd const& previousSigma = object->observation->covariance();
    Matrix6d sigma = V * Matrix6d::Identity();
    Eigen::Vector3d v;
    double dt = cochlea.getDt(infoId);
    if (dt > 0) {
      v = (p - previous.head<3>()) / dt;
      sigma.bottomRightCorner<3, 3>() =
          (V / dt) * Eigen::Matrix3d::Identity() + previousSigma.topLeftCorner<3, 3>();
    } else {
      // A slot stamped twice in one message (or a clock that stood still) gives no time to divide
      // by: the velocity stays as last measured.
      v = previous.tail<3>();
      sigma.bottomRightCorner<3, 3>() = previousSigma.bottomRightCorner<3, 3>();
    }
    Vector6d mu = joinPositionAndVelocityVectors(p, v);
    // Absurd values from the wire can overflow; such a sighting tells nothing.
    if (!mu.allFinite() || !sigma.allFinite())
      continue;

    object->visible = true;
    if (object->dynamic)
      static_cast<DynamicObjectInfo&>(*object).alive = true;
    object->observation->set(mu, sigma);
  }
}

} // namespace nalt
