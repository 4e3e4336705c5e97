#include "Behavior/HoldFormation/HoldFormation.hh"

#include "Debugger/Debugger.hh"
#include "Formation/Formation.hh"
#include "Localizer/Localizer.hh"
#include "PCSelector/PCSelector.hh"
#include "PlayerClass/PlayerClass.hh"
#include "Shape/Lines.hh"
#include "Util/Util.hh"
#include "WorldModel/WorldModel.hh"
#include "XVPlayerClass/XVPlayerClass.hh"

#include <cmath>
#include <iostream>

namespace vorn {

namespace {

enum { TARGET_X, TARGET_Y, TARGET_Z, FACE_X, FACE_Y, FACE_Z };

// How far in front of its goal line a point leaves a crowded penalty area.
double const outOfCrowdedArea = 2.5;
// Where a point stays during kick-offs: just behind the centre line.
double const kickOffLine = -0.1;
double const avoidRadius = 1.0;
// A place farther than this and more than turnAngle off the facing is walked to facing it: long
// sideways and backward walks tipped players over. Within faceDistance the formation's facing
// holds again.
double const turnDistance = 1.5;
double const faceDistance = 0.8;
double const turnAngle = 50 * M_PI / 180;
// While the place is more than slowAngle off the facing, the walk aims at a point this near on the
// way: the gait slows down toward it, so the robot turns round on the spot rather than at speed.
double const slowAngle = 35 * M_PI / 180;
double const slowPoint = 0.45;
// Metres a place keeps from another player standing on it: two players holding places at one
// spot (an opponent's place is often an own one mirrored) walked into each other and fell.
double const keepOff = 0.6;

bool isKickOff(nalt::Types::PlayMode mode) {
  return mode == nalt::Types::KICKOFF_US || mode == nalt::Types::KICKOFF_THEM;
}

} // namespace

HoldFormation::HoldFormation(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("HoldFormation", id, behaviorTreeId),
      d_walk("Type", "Walk", {"TargetPosX", "TargetPosY", "TargetPosZ", "FaceDirX", "FaceDirY", "FaceDirZ"}),
      d_empty(new nalt::StateNode()) {
  buildStepTree({1});
  d_empty->addDisjunct()->addConjunct();
}

HoldFormation::~HoldFormation() = default;

nalt::ConfidenceInterval HoldFormation::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  nalt::Singleton<nalt::Localizer>::getInstance();
  return capable(!isKickOff(world.getPlayMode()));
}

nalt::rf<nalt::StateNode> HoldFormation::generateGoal(unsigned, unsigned) {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  nalt::PCSelector& selector = nalt::SPCSelector::getInstance();

  nalt::rf<XVPlayerClass> playerClass =
      nalt::rf_dynamic_cast<XVPlayerClass>(nalt::PlayerClass::getPlayerClass(selector.getPlayerClass()));
  nalt::rf<Formation> formation = playerClass ? playerClass->getFormation() : nalt::rf<Formation>();
  if (!formation) {
    std::cerr << "No formation loaded!" << std::endl;
    return d_empty;
  }

  Eigen::Vector3d target = formation->getPositionGlobal();
  Eigen::Vector3d me = localizer.getMe()->getPositionGlobal(true);
  double const halfLength = world.getFieldLength() / 2;

  // A crowded penalty area is left to those already in it.
  if (Util::isInPenaltyArea(target, true, 0, 0) && !Util::isInPenaltyArea(me, true, 0, 0)) {
    if (Util::countTeamMatesInPenaltyArea(true, 0, 0) > 2)
      target.x() = -(halfLength - outOfCrowdedArea);
  } else if (Util::isInPenaltyArea(target, false, 0, 0) && !Util::isInPenaltyArea(me, false, 0, 0) &&
             Util::countTeamMatesInPenaltyArea(false, 0, 0) > 2) {
    target.x() = halfLength - outOfCrowdedArea;
  }
  if (isKickOff(world.getPlayMode()) && target.x() > kickOffLine)
    target.x() = kickOffLine;

  Eigen::Vector3d local = localizer.globalToLocal(target, true);
  keepOffPlayers(local);
  Eigen::Vector3d const straight = local;
  // Records that are not alive say nothing about where anything is: they are no obstacles.
  nalt::rf<nalt::DynamicObjectInfo> const& ball = localizer.getBall();
  bool bent = ball->alive && Util::checkAvoid(local, straight, ball, avoidRadius);
  for (nalt::Localizer::PlayerList const* players : {&localizer.getTeamMates(), &localizer.getOpponents()})
    for (nalt::rf<nalt::PlayerInfo> const& player : *players) {
      if (bent)
        break;
      if (player->alive && !player->isMe)
        bent = Util::checkAvoid(local, straight, player, avoidRadius);
    }
  Eigen::Vector3d face = formation->getFaceDirectionLocal();
  // A formation that gives no number leaves nothing to walk to: the child stands.
  if (!local.allFinite() || !face.allFinite())
    return d_empty;

  if (debugger.isEnabled()) {
    Eigen::Vector3d bentGlobal = localizer.localToGlobal(local, true);
    Eigen::Vector4d const colour(0, 0.2, 0, 1);
    if ((me - target).norm() > 1)
      debugger.draw(new nalt::LineSegment(me, bentGlobal, colour, "Formation.Target", 1));
    debugger.draw(new nalt::LineSegment(bentGlobal, target, colour, "Formation.Target", 1));
  }

  turnToward(local, face);
  d_walk.set(TARGET_X, local.x());
  d_walk.set(TARGET_Y, local.y());
  d_walk.set(TARGET_Z, local.z());
  d_walk.set(FACE_X, face.x());
  d_walk.set(FACE_Y, face.y());
  d_walk.set(FACE_Z, face.z());
  return d_walk.goal();
}

void HoldFormation::keepOffPlayers(Eigen::Vector3d& local) {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  for (nalt::Localizer::PlayerList const* players : {&localizer.getTeamMates(), &localizer.getOpponents()})
    for (nalt::rf<nalt::PlayerInfo> const& player : *players) {
      if (!player->alive || player->isMe)
        continue;
      Eigen::Vector3d p = player->getPositionLocal(true);
      p.z() = 0;
      Eigen::Vector3d const off(local.x() - p.x(), local.y() - p.y(), 0);
      if (!p.allFinite() || !(off.norm() < keepOff))
        continue;
      // On the player's very spot: the side the agent comes from.
      local = p + keepOff * Util::normalizedOr(off, Util::normalizedOr(-p, Util::ahead()));
    }
}

void HoldFormation::turnToward(Eigen::Vector3d& local, Eigen::Vector3d& face) {
  double const distance = local.head<2>().norm();
  // The torso faces local +y.
  double const off = std::abs(std::atan2(local.x(), local.y()));
  if (distance > turnDistance && off > turnAngle)
    d_facingPlace = true;
  else if (distance < faceDistance)
    d_facingPlace = false;
  if (!d_facingPlace)
    return;
  face = Eigen::Vector3d(local.x(), local.y(), 0);
  if (off > slowAngle)
    local *= slowPoint / distance;
}

} // namespace vorn
