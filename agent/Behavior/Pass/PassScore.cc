// How good one pass is: the ball sent a given length along a given field azimuth from a point.
#include "Behavior/Pass/Pass.hh"

#include "Util/Util.hh"

#include "Localizer/Localizer.hh"
#include "Math/Math.hh"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

/// Opponents within this angle of the pass, seen from its start, crowd it.
constexpr double angleWindow = 0.3490658503988659;
/// Half the width of the pass's path (a lying opponent's legs reach farther).
constexpr double pathWidth = 0.4;
constexpr double lyingPathWidth = 0.6;

/// The azimuth of v as the polar form gives it, without the elevation the scoring never reads.
double azimuth(Eigen::Vector3d const& v) {
  return nalt::Math::normalizeAngle(std::atan2(v.y(), v.x()) - M_PI / 2);
}

/// The position on the ground.
Eigen::Vector3d flat(Eigen::Vector3d v) {
  v.z() = 0;
  return v;
}

} // namespace

void Pass::Picture::take(Eigen::Vector3d const& from) {
  start = flat(from);
  opponents.clear();
  mates.clear();
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  auto seen = [&](nalt::rf<nalt::PlayerInfo> const& player) {
    Eigen::Vector3d position = player->getPositionGlobal(true);
    Eigen::Vector3d way = position - start;
    return Seen{&player, position, way.norm(), azimuth(way), player->lying};
  };
  for (nalt::rf<nalt::PlayerInfo> const& opponent : localizer.getOpponents())
    if (opponent->alive)
      opponents.push_back(seen(opponent));
  for (nalt::rf<nalt::PlayerInfo> const& mate : localizer.getTeamMates())
    if (mate->alive && !mate->isMe && !mate->isKeeper)
      mates.push_back(seen(mate));
}

double Pass::calculatePassAngleScore(double a, double lead, Eigen::Vector3d const& from, double d,
                                     nalt::rf<nalt::PlayerInfo>& receiver) {
  // One player thinks at a time: the picture's room is reused from call to call.
  static Picture picture;
  picture.take(from);
  return score(picture, a, lead, d, receiver);
}

double Pass::score(Picture const& picture, double a, double lead, double d,
                   nalt::rf<nalt::PlayerInfo>& receiver) {
  receiver = nalt::rf<nalt::PlayerInfo>();
  // A pass without length has no path to rate.
  if (!(d > 0) || !std::isfinite(d) || !std::isfinite(a))
    return 0;
  Eigen::Vector3d const& start = picture.start;
  Eigen::Vector3d const pass = nalt::Math::polarToCartesian(Eigen::Vector3d(d, a, 0));
  Eigen::Vector3d const target = start + pass;
  if (!Util::isInField(target, 0.5))
    return 0;
  Eigen::Vector3d const along = pass / pass.norm();
  double const passAzimuth = azimuth(pass);

  double score = 0;
  double nearestOpponent = INFINITY;
  double nearestMate = INFINITY;

  for (Seen const& opponent : picture.opponents) {
    double toTarget = (opponent.position - target).norm();
    if (!opponent.lying)
      nearestOpponent = std::min(nearestOpponent, toTarget);
    if (d > opponent.distance) {
      double u = std::abs(nalt::Math::normalizeAngle(a - opponent.azimuth));
      if (u < M_PI / 2 && nalt::Math::distanceLinePoint(start, along, opponent.position) <=
                              (opponent.lying ? lyingPathWidth : pathWidth))
        return 0;
      if (!opponent.lying && u < angleWindow)
        score -= (angleWindow - u) / angleWindow;
    } else if (!opponent.lying && toTarget < 2) {
      score -= (2 - toTarget) * 0.5 * 1.5;
    }
  }

  nalt::rf<nalt::PlayerInfo> const* candidate = nullptr;
  double candidateDistance = INFINITY;
  Eigen::Vector3d const leadPoint(target.x() - lead, target.y(), target.z());
  for (Seen const& mate : picture.mates) {
    double toTarget = (mate.position - target).norm();
    if (mate.lying) {
      if (toTarget < 1.5)
        score -= (1.5 - toTarget) / 1.5;
      continue;
    }
    double off = std::abs(nalt::Math::normalizeAngle(mate.azimuth - passAzimuth));
    if (off < M_PI / 2) {
      double offLine = mate.distance * std::sin(off);
      if (pathWidth >= offLine) {
        // In the way of its own pass.
        score -= (pathWidth - offLine) / pathWidth;
        continue;
      }
    }
    double w = (mate.position - leadPoint).norm();
    if (w < candidateDistance) {
      candidate = mate.record;
      candidateDistance = w;
    }
    if (w < 2) {
      score += (2 - w) * 0.5;
      nearestMate = std::min(nearestMate, toTarget);
    }
  }
  if (candidate)
    receiver = *candidate;

  if (std::isfinite(nearestOpponent) && std::isfinite(nearestMate)) {
    double ratio = nearestOpponent / nearestMate;
    if (ratio < 1)
      score = 0;
    else if (ratio < 2)
      score -= (ratio - 1) * 0.5;
  }
  return score;
}

} // namespace vorn
