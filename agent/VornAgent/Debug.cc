// The player's picture of the world, drawn on the visualiser.
#include "VornAgent/VornAgent.hh"

#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Predictor/Predictor.hh"
#include "Shape/Lines.hh"
#include "Shape/PlayerSkeleton.hh"
#include "Shape/Round.hh"
#include "Util/Util.hh"

#include <cmath>

namespace vorn {

namespace {

Eigen::Vector4d const ownColour(0, 0, 1, 1);
Eigen::Vector4d const ballColour(1, 1, 0, 1);
Eigen::Vector4d const opponentColour(1, 0, 0.5, 1);
Eigen::Vector4d const teamMateColour(0, 1, 0, 1);
Eigen::Vector4d const landmarkColour(0.8, 0.3, 0.3, 1);

Eigen::Vector3d onTheGround(Eigen::Vector3d p) {
  p.z() = 0;
  return p;
}

} // namespace

// Draws from the localiser's current estimates and from s_possessor as updatePossession last left
// it, so possession has to be updated first for the picture to match this cycle.
void VornAgent::debug() {
  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  if (!debugger.isEnabled())
    return;
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  // Takes local points to the field frame; the columns of its linear part are the agent's right,
  // forward and up axes as seen in the field.
  Eigen::Affine3d const frame = localizer.getGlobalTransformation();
  nalt::rf<nalt::PlayerInfo> const& me = localizer.getMe();
  Eigen::Vector3d const position = me->getPositionGlobal();

  // Verbose mode draws for any possessor and adds the axes. Otherwise an empty possessor also
  // differs from me, so nothing is drawn while nobody holds the ball.
  if (debugger.isVerbose()) {
    static char const* const axes[] = {"AgentFrame.x", "AgentFrame.y", "AgentFrame.z"};
    for (int k = 0; k < 3; ++k)
      debugger.draw(
          new nalt::LineSegment(position, position + 0.25 * frame.linear().col(k), ownColour, axes[k], 2));
  } else if (Util::s_possessor != me) {
    // Normally the picture is drawn only while this player holds the ball.
    return;
  }

  debugger.draw(new nalt::Circle(onTheGround(position), 0.05, ownColour, "Self", 2));
  debugger.draw(new nalt::Circle(localizer.getBall()->getPositionGlobal(true), 0.05, ballColour, "Ball", 2));
  debugger.draw(new nalt::Circle(Predictor::ballEndPosGlobal(true), 0.02, ballColour, "Ball.Predicted", 2));

  for (nalt::rf<nalt::PlayerInfo> const& player : localizer.getPlayers()) {
    // The agent's own record is never marked alive, so it is skipped here and appears only as the
    // Self circle.
    if (!player->alive)
      continue;
    char const* name = player->isOpponent ? "Opponent" : "TeamMate";
    Eigen::Vector4d const& colour = player->isOpponent ? opponentColour : teamMateColour;
    Eigen::MatrixXd const sigma = player->getPositionDistributionGlobal()->getSigma();
    // The root of the mean of sigma's three diagonal entries, so a less certain player gets a
    // wider circle: 0.04, 0.04 and 0.01 give sqrt(0.03), about 0.17.
    double radius = std::sqrt((sigma(0, 0) + sigma(1, 1) + sigma(2, 2)) / 3);
    debugger.draw(new nalt::Circle(player->getPositionGlobal(true), radius, colour, name, 2));
    debugger.draw(new nalt::PlayerSkeleton(player, colour, name, 2));
  }

  for (nalt::rf<nalt::ObjectInfo> const& landmark : localizer.getLandmarks()) {
    if (!landmark->visible)
      continue;
    Eigen::Vector3d const known = landmark->globalDistribution->getMu().head<3>();
    debugger.draw(new nalt::Sphere(known, 0.1, landmarkColour, "Landmark"));
    // Where this cycle's sighting puts it, for comparison with where it is known to be.
    if (landmark->observation) {
      // The sighting is in the agent's local frame, so frame has to carry it into the field; its
      // distance from the sphere shows how far the pose estimate and the sighting disagree.
      Eigen::Vector3d const seen = landmark->observation->getMu().head<3>();
      debugger.draw(new nalt::Circle(frame * seen, 0.15, landmarkColour, "Landmark", 2));
    }
  }
}

} // namespace vorn
