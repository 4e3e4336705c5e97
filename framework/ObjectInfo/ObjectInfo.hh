#ifndef NALT_OBJECTINFO_HH
#define NALT_OBJECTINFO_HH

#include "Distribution/Distribution.hh"
#include "Ref/Ref.hh"
#include "Types/Types.hh"

#include <Eigen/Core>
#include <string>

namespace nalt {

/// Record of one tracked object: estimates of position and velocity (6-D) in both frames.
class ObjectInfo : public RefAble {
public:
  ObjectInfo(Types::Object type, double size, bool dynamic);
  // Records are released through references to the base class.
  virtual ~ObjectInfo() = default;

  Eigen::Vector3d getPositionLocal(bool flat = false) const;
  Eigen::Vector3d getPositionGlobal(bool flat = false) const;
  /// A new 3-D estimate: the position part of the global estimate with its uncertainty.
  rf<NormalDistribution> getPositionDistributionGlobal() const;

  rf<Distribution> localDistribution;
  rf<Distribution> globalDistribution;
  rf<NormalDistribution> observation;
  rf<NormalDistribution> globalObservation;
  bool visible;
  Types::Object type;
  double size;
  bool isPlayer;
  bool isBall;
  bool isFlag;
  std::string name;
  bool dynamic;
};

/// A record of something that moves: the ball and the players.
class DynamicObjectInfo : public ObjectInfo {
public:
  DynamicObjectInfo(Types::Object type, double size);

  bool alive;
};

/// A player's record. Body-part index: 0 left lower arm, 1 right lower arm, 2 left foot, 3 right foot.
class PlayerInfo : public DynamicObjectInfo {
public:
  PlayerInfo(Types::Object type, double size);

  Eigen::Vector3d bodyPartsLocal[4];
  Eigen::Vector3d bodyPartsGlobal[4];
  bool bodyPartSeen[4];
  Eigen::Vector3d facing;
  bool lying;
  bool isTeamMate;
  bool isOpponent;
  bool isMe;
  bool isKeeper;
  unsigned unum;
};

} // namespace nalt

#endif
