// Who holds the ball, refreshed once per think cycle.
#include "Util/Util.hh"

#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Shape/Lines.hh"
#include "Shape/Round.hh"
#include "Singleton/Singleton.hh"

#include <cmath>

namespace vorn {

nalt::rf<nalt::PlayerInfo> Util::s_possessor;

namespace {

// Near enough and in front of a player: the ball is that player's.
double const holdingDistance = 0.5;
// A possessor loses the ball only once it has rolled this far from it.
double const keepingDistance = 2.0;

bool holds(Eigen::Vector3d const& ballSeenByPlayer) {
  Eigen::Vector3d const& v = ballSeenByPlayer;
  // The distance as the polar form has it: most players are far from the ball, and the angles
  // cost two arc tangents.
  if (!(std::sqrt(v.z() * v.z() + v.x() * v.x() + v.y() * v.y()) < holdingDistance))
    return false;
  Eigen::Vector3d q = nalt::Math::cartesianToPolar(ballSeenByPlayer);
  return q(0) < holdingDistance && std::abs(q(1)) < M_PI / 2;
}

void draw(nalt::Localizer const& localizer, nalt::PlayerInfo const& possessor) {
  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  if (!debugger.isEnabled() || !(debugger.isVerbose() || possessor.isMe))
    return;
  Eigen::Vector4d const white(1, 1, 1, 1);
  Eigen::Vector3d at = possessor.getPositionGlobal(true);
  debugger.draw(new nalt::Circle(at, 0.25, white, "Possessor", 1));
  Eigen::Vector3d ball = localizer.getBall()->getPositionGlobal(true);
  Eigen::Vector3d heading = localizer.rotateLocalToGlobal(Util::facingLocal(possessor));
  heading.z() = 0;
  debugger.draw(new nalt::LineSegment(ball, ball + heading, white, "Possessor.Heading", 1));
}

} // namespace

void Util::updatePossession() {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  nalt::rf<nalt::DynamicObjectInfo> ball = localizer.getBall();
  if (!ball->alive)
    return;
  Eigen::Vector3d b = ball->getPositionLocal(true);

  if (s_possessor) {
    Eigen::Vector3d p = s_possessor->getPositionLocal();
    if (std::hypot(p.x() - b.x(), p.y() - b.y()) > keepingDistance)
      s_possessor.destroy();
  }

  for (nalt::rf<nalt::PlayerInfo> const& player : localizer.getPlayers()) {
    Eigen::Vector3d seen;
    if (player->isMe) {
      seen = b;
    } else if (player->alive && facingKnown(*player)) {
      // Without a facing of its own nothing is in front of the player: the stand-in direction
      // would be the agent's.
      seen = convertMyLocalToOtherPlayersLocal(b, player);
      seen.z() = 0;
    } else {
      continue;
    }
    // Later records overwrite earlier ones: an opponent at the ball wins over a team-mate.
    if (holds(seen))
      s_possessor = player;
  }

  if (s_possessor)
    draw(localizer, *s_possessor);
}

} // namespace vorn
