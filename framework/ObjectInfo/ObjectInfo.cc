/*
 * Builds the records of tracked objects and reads positions out of their estimates. Each record
 * starts with four separate six-dimensional normal distributions, position in the first three
 * components and velocity in the last three. The type passed in decides the flags, name and
 * number, which the constructors fill in once; visibility, liveness and seen body parts start
 * false until an observation sets them.
 */
#include "ObjectInfo/ObjectInfo.hh"

#include "Singleton/Singleton.hh"
#include "WorldModel/WorldModel.hh"

#include <cassert>

namespace nalt {

namespace {

Eigen::Vector3d position(rf<Distribution> const& estimate, bool flat) {
  Eigen::Vector3d p = estimate->getMu().head<3>();
  // Only the returned copy is flattened; the estimate keeps its height.
  if (flat)
    p.z() = 0;
  return p;
}

} // namespace

ObjectInfo::ObjectInfo(Types::Object type, double size, bool dynamic)
    : localDistribution(new NormalDistribution(6)), globalDistribution(new NormalDistribution(6)),
      observation(new NormalDistribution(6)), globalObservation(new NormalDistribution(6)), visible(false),
      type(type), size(size), isPlayer(Types::isPlayer(type)), isBall(type == Types::BALL),
      isFlag(Types::isFlag(type)), name(Types::nameOf(type)), dynamic(dynamic) {}

Eigen::Vector3d ObjectInfo::getPositionLocal(bool flat) const {
  return position(localDistribution, flat);
}

Eigen::Vector3d ObjectInfo::getPositionGlobal(bool flat) const {
  return position(globalDistribution, flat);
}

rf<NormalDistribution> ObjectInfo::getPositionDistributionGlobal() const {
  rf<NormalDistribution> result = new NormalDistribution(3);
  // The top left 3x3 block is the covariance of the position alone; the velocity and its coupling
  // to the position are dropped.
  result->init(globalDistribution->getMu().head<3>(), globalDistribution->getSigma().topLeftCorner<3, 3>());
  return result;
}

DynamicObjectInfo::DynamicObjectInfo(Types::Object type, double size)
    : ObjectInfo(type, size, true), alive(false) {}

PlayerInfo::PlayerInfo(Types::Object type, double size)
    : DynamicObjectInfo(type, size), bodyPartSeen{false, false, false, false},
      facing(Eigen::Vector3d::Zero()), lying(false), isTeamMate(Types::isTeamMate(type)),
      isOpponent(Types::isOpponent(type)), isMe(Types::isMe(type)), isKeeper(Types::isKeeper(type)),
      unum(Types::unumFor(type)) {
  // Eigen leaves fixed-size vectors uninitialised, so the body parts need explicit zeros.
  for (int k = 0; k < 4; ++k) {
    bodyPartsLocal[k].setZero();
    bodyPartsGlobal[k].setZero();
  }
  assert(isTeamMate != isOpponent);
  assert(unum != 0);
  // The world model must already know the team size when a team mate's record is built.
  assert(!isTeamMate || unum <= static_cast<unsigned>(SWorldModel::getInstance().getNumberOfPlayers()));
}

} // namespace nalt
