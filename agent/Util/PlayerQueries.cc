// Questions about the other players and the ball's path.
#include "Util/Util.hh"

#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Predictor/Predictor.hh"
#include "Singleton/Singleton.hh"

#include <cmath>

namespace vorn {

nalt::Localizer const& Util::localizer() {
  return nalt::Singleton<nalt::Localizer>::getInstance();
}

namespace {

// The localiser never marks the agent's own record alive; the agent is where it thinks it is.
bool counts(nalt::DynamicObjectInfo const& record) {
  if (record.alive)
    return true;
  auto const* player = dynamic_cast<nalt::PlayerInfo const*>(&record);
  return player && player->isMe;
}

double groundDistance(Eigen::Vector3d const& a, Eigen::Vector3d const& b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

template <class T, class Position>
nalt::rf<T> closest(std::vector<nalt::rf<T>> const& list, Eigen::Vector3d pos, Position position) {
  pos.z() = 0;
  nalt::rf<T> best;
  double bestDistance = 1e20;
  for (nalt::rf<T> const& record : list) {
    if (!counts(*record))
      continue;
    double d = groundDistance(pos, position(*record));
    if (d < bestDistance) {
      best = record;
      bestDistance = d;
    }
  }
  return best;
}

} // namespace

template <class T>
nalt::rf<T> Util::getClosestToGlobal(std::vector<nalt::rf<T>> const& list, Eigen::Vector3d pos) {
  return closest(list, pos, [](T const& record) { return record.getPositionGlobal(true); });
}

template <class T>
nalt::rf<T> Util::getClosestToLocal(std::vector<nalt::rf<T>> const& list, Eigen::Vector3d pos) {
  return closest(list, pos, [](T const& record) { return record.getPositionLocal(true); });
}

template nalt::rf<nalt::PlayerInfo> Util::getClosestToGlobal(std::vector<nalt::rf<nalt::PlayerInfo>> const&,
                                                             Eigen::Vector3d);
template nalt::rf<nalt::DynamicObjectInfo>
Util::getClosestToGlobal(std::vector<nalt::rf<nalt::DynamicObjectInfo>> const&, Eigen::Vector3d);
template nalt::rf<nalt::PlayerInfo> Util::getClosestToLocal(std::vector<nalt::rf<nalt::PlayerInfo>> const&,
                                                            Eigen::Vector3d);
template nalt::rf<nalt::DynamicObjectInfo>
Util::getClosestToLocal(std::vector<nalt::rf<nalt::DynamicObjectInfo>> const&, Eigen::Vector3d);

nalt::rf<nalt::PlayerInfo> Util::getClosestOpponentToGlobal(Eigen::Vector3d pos) {
  return getClosestToGlobal(localizer().getOpponents(), pos);
}

nalt::rf<nalt::PlayerInfo> Util::getClosestTeamMateToGlobal(Eigen::Vector3d pos) {
  return getClosestToGlobal(localizer().getTeamMates(), pos);
}

nalt::rf<nalt::PlayerInfo> Util::getClosestOpponentToLocal(Eigen::Vector3d pos) {
  return getClosestToLocal(localizer().getOpponents(), pos);
}

nalt::rf<nalt::PlayerInfo> Util::getClosestTeamMateToLocal(Eigen::Vector3d pos) {
  return getClosestToLocal(localizer().getTeamMates(), pos);
}

unsigned Util::otherTeamMateCloserTo(Eigen::Vector3d const& pos, bool ignoreLying, double margin,
                                     bool count) {
  double own = std::hypot(pos.x(), pos.y());
  unsigned n = 0;
  for (nalt::rf<nalt::PlayerInfo> const& mate : localizer().getTeamMates()) {
    if (!mate->alive || mate->isMe)
      continue;
    double d = groundDistance(mate->getPositionLocal(), pos);
    if (d >= own)
      continue;
    // A team-mate on the ground helps only when it lies right at the point.
    if (ignoreLying && mate->lying && d > margin)
      continue;
    if (!count)
      return 1;
    ++n;
  }
  return n;
}

unsigned Util::countTeamMatesInPenaltyArea(bool ours, double depth, double width) {
  unsigned n = 0;
  for (nalt::rf<nalt::PlayerInfo> const& mate : localizer().getTeamMates())
    if (isInPenaltyArea(mate->getPositionGlobal(), ours, depth, width))
      ++n;
  return n;
}

Eigen::Vector3d Util::facingLocal(nalt::PlayerInfo const& player) {
  if (player.isMe)
    return ahead();
  // The localiser's facing is a running mean of unit vectors: short while it settles, zero before
  // the player's body has been seen. Only its direction means anything.
  return normalizedOr(Eigen::Vector3d(player.facing.x(), player.facing.y(), 0), ahead());
}

bool Util::facingKnown(nalt::PlayerInfo const& player) {
  double length = std::hypot(player.facing.x(), player.facing.y());
  return player.isMe || (length > 0 && std::isfinite(length));
}

Eigen::Vector3d Util::convertMyLocalToOtherPlayersLocal(Eigen::Vector3d const& p,
                                                        nalt::rf<nalt::PlayerInfo> player) {
  if (player->isMe)
    return p;
  Eigen::Vector3d f = facingLocal(*player);
  Eigen::Vector3d origin = player->getPositionLocal(true);
  Eigen::Vector3d d = p - origin;
  // The inverse of the frame with x = f turned a quarter clockwise, y = f, z up, at origin.
  return Eigen::Vector3d(d.x() * f.y() - d.y() * f.x(), d.x() * f.x() + d.y() * f.y(), d.z());
}

bool Util::checkBallPasses(Eigen::Vector3d& closest) {
  Eigen::Vector3d rest = Predictor::ballEndPosLocal(true);
  Eigen::Vector3d ball = localizer().getBall()->getPositionLocal(true);
  if (ball == rest)
    return false;
  Eigen::Vector3d path = rest - ball;
  Eigen::Vector3d nearest = nalt::Math::linePointClosestToPoint(ball, path, Eigen::Vector3d::Zero(), true);
  closest = nearest;
  // A nearest point clamped onto an end is returned as ball or ball + path exactly; ball + path may
  // differ from rest in the last bit, so compare with what the clamp gives.
  return nearest != ball && nearest != rest && nearest != Eigen::Vector3d(ball + path);
}

} // namespace vorn
