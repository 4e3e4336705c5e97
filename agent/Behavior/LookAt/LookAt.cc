/*
 * Points the head at the ball and tells when that is worth doing. Once per step preGenerateGoal
 * turns the ball estimate into an azimuth and elevation, which generateGoal then hands to the pan
 * and tilt slots. getCapability weighs the ball's rest point and the number of tracked players.
 */
#include "Behavior/LookAt/LookAt.hh"

#include "Predictor/Predictor.hh"

#include "AgentModel/AgentModel.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "WorldModel/WorldModel.hh"

#include <stdexcept>

namespace vorn {

namespace {

unsigned countAlive(nalt::Localizer::PlayerList const& players) {
  unsigned alive = 0;
  for (nalt::rf<nalt::PlayerInfo> const& player : players)
    if (player->alive)
      ++alive;
  return alive;
}

} // namespace

LookAt::LookAt(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("LookAt", id, behaviorTreeId),
      d_maxBallDistance(getConfParam<double>("/maxballdist", 1.0)),
      d_minAlivePlayers(readCount("/minaliveplayers")), d_minAliveOpponents(readCount("/minaliveopponents")),
      d_pan({"Angle", "Gain"}, 0.2), d_tilt({"Angle", "Gain"}, 0.2), d_other({"Gain"}, 0.2) {
  buildStepTree({2});
}

// Called from the initialiser list, which works because the base class, with the ids used in the
// message, is already built. A negative count must be stopped before the cast: -1 would become a
// huge unsigned number that no player count reaches.
unsigned LookAt::readCount(char const* key) const {
  int count = getConfParam<int>(key, 3);
  if (count < 0)
    throw std::runtime_error("LookAt behavior '" + d_id + "' in behavior tree '" + d_behaviorTreeId +
                             "': param" + key + " must not be negative");
  return static_cast<unsigned>(count);
}

nalt::ConfidenceInterval LookAt::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  if (world.getPlayMode() == nalt::Types::BEFORE_KICKOFF || !localizer.getBall()->alive)
    return capable(false);
  // A near ball settles the matter before players are counted; at exactly the limit the counts
  // decide.
  if (Predictor::ballEndPosLocal(true).norm() < d_maxBallDistance)
    return capable(true);
  if (d_minAliveOpponents > countAlive(localizer.getOpponents()))
    return capable(false);
  return capable(countAlive(localizer.getTeamMates()) >= d_minAlivePlayers);
}

void LookAt::preGenerateGoal(unsigned) {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  nalt::rf<nalt::Limb> head = nalt::SAgentModel::getInstance().getLimb(nalt::Types::HEAD);
  // A body without a head looks from the torso's centre.
  Eigen::Vector3d headPosition =
      head ? Eigen::Vector3d(head->d_transform.translation()) : Eigen::Vector3d::Zero();
  Eigen::Vector3d ball = localizer.getBall()->getPositionLocal(true);
  // The ball is taken back through the local transformation before the head's position is
  // subtracted. The head's own rotation is not applied, so the angles are targets for the joints,
  // not what is left to turn.
  Eigen::Vector3d polar =
      nalt::Math::cartesianToPolar(localizer.getLocalTransformation().inverse() * ball - headPosition);
  // Leaving before the first assignment keeps distance, azimuth and elevation from the same
  // earlier estimate.
  if (!polar.allFinite())
    return;
  d_distance = polar.x();
  d_azimuth = polar.y();
  d_elevation = polar.z();
}

nalt::rf<nalt::StateNode> LookAt::generateGoal(unsigned, unsigned slot) {
  if (slot == 0) {
    d_pan.set(0, d_azimuth);
    return d_pan.goal();
  }
  if (slot == 1) {
    d_tilt.set(0, d_elevation);
    return d_tilt.goal();
  }
  // No third joint to point: the gain alone.
  return d_other.goal();
}

} // namespace vorn
