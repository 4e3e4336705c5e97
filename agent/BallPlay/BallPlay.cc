/*
 * Answers two yes-or-no questions for skills that play the ball: one from the play mode alone, the
 * other by counting team-mates nearer to the ball's rest point.
 */
#include "BallPlay/BallPlay.hh"

#include "Util/Util.hh"

namespace vorn {

bool BallPlay::leftToSetPiece(nalt::Types::PlayMode mode) {
  using T = nalt::Types;
  switch (mode) {
  case T::KICKOFF_THEM:
  case T::FREEKICK_THEM:
  case T::GOAL_KICK_THEM:
  case T::GOAL_KICK_US:
  case T::CORNER_KICK_THEM:
  case T::KICKIN_THEM:
  case T::KICKOFF_US:
    return true;
  default:
    return false;
  }
}

bool BallPlay::teamMateTakesIt(Eigen::Vector3d const& rest) {
  return Util::otherTeamMateCloserTo(rest, true, 0.7, false) != 0 ||
         Util::otherTeamMateCloserTo(rest, false, 1.2, true) > 1;
}

} // namespace vorn
