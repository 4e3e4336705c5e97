#ifndef NALT_LOCALIZER_HH
#define NALT_LOCALIZER_HH

#include "Distribution/Distribution.hh"
#include "Event/Event.hh"
#include "ObjectInfo/ObjectInfo.hh"
#include "Ref/Ref.hh"
#include "Types/Types.hh"

#include <Eigen/Geometry>
#include <functional>
#include <vector>

namespace nalt {

/// Where the agent, the ball, the players and the landmarks are, and the frames they are given in.
/// Field frame: team-relative, origin at the centre, x toward the opponents' goal, z up.
/// Agent-local frame: the torso frame turned upright (x right, y forward, z up).
class Localizer {
public:
  typedef std::vector<rf<PlayerInfo>> PlayerList;
  typedef std::vector<rf<ObjectInfo>> ObjectList;
  typedef std::vector<rf<DynamicObjectInfo>> DynamicObjectList;

  Localizer();
  virtual ~Localizer() = default;

  virtual void init() = 0;
  virtual void update() = 0;
  /// L: torso frame to agent-local frame.
  virtual Eigen::Affine3d getLocalTransformation() const = 0;
  /// G: torso frame to field frame.
  virtual Eigen::Affine3d getGlobalTransformation() const = 0;
  virtual Eigen::Vector3d getForwardDirLocal() const = 0;
  virtual Eigen::Vector3d getRightDirLocal() const = 0;
  virtual Eigen::Vector3d getTheirGoalMidpointLocal() const = 0;
  virtual Eigen::Vector3d getOurGoalMidpointLocal() const = 0;
  virtual Eigen::Vector3d getTheirGoalMidpointGlobal() const = 0;
  virtual Eigen::Vector3d getOurGoalMidpointGlobal() const = 0;
  virtual void setGlobalPosition(Eigen::Vector3d&) {}
  virtual void addGlobalMeasurement(rf<DynamicObjectInfo>, rf<Distribution>) {}
  virtual void onBeam(rf<BeamEvent>) {}

  Eigen::Vector3d globalToLocal(Eigen::Vector3d const& p, bool flat = false) const;
  Eigen::Vector3d localToGlobal(Eigen::Vector3d const& p, bool flat = false) const;
  /// A direction from the agent-local frame into the field frame (no translation).
  Eigen::Vector3d rotateLocalToGlobal(Eigen::Vector3d const& v) const;

  PlayerList getFilteredPlayers(std::function<bool(rf<PlayerInfo>)> filter, bool aliveOnly) const;
  DynamicObjectList getAliveObjects(DynamicObjectList objects,
                                    std::function<bool(rf<DynamicObjectInfo>)> filter) const;
  ObjectList getFilteredObjects(ObjectList objects, std::function<bool(rf<ObjectInfo>)> filter) const;

  rf<DynamicObjectInfo> getBall() const { return d_ball; }
  rf<PlayerInfo> getMe() const { return d_me; }
  PlayerList const& getPlayers() const { return d_players; }
  PlayerList const& getTeamMates() const { return d_teamMates; }
  PlayerList const& getOpponents() const { return d_opponents; }
  ObjectList const& getLandmarks() const { return d_landmarks; }
  ObjectList const& getObjects() const { return d_objects; }
  rf<ObjectInfo> getObject(Types::Object type) const;

protected:
  /// Builds the records once: the ball, opponents 1-11, team mates 1-N (players in d_players team mates
  /// first), then the nine landmarks FLAG1US..CENTERCIRCLE; d_objects lists them in that order.
  void createObjectModel(double ballRadius, int numberOfPlayers);

  PlayerList d_players;
  PlayerList d_opponents;
  PlayerList d_teamMates;
  ObjectList d_landmarks;
  rf<PlayerInfo> d_me;
  rf<DynamicObjectInfo> d_ball;
  ObjectList d_objects;
  rf<ObjectInfo> d_goal1Us;
  rf<ObjectInfo> d_goal2Us;
  rf<ObjectInfo> d_goal1Them;
  rf<ObjectInfo> d_goal2Them;
  rf<ObjectInfo> d_flag1Us;
  rf<ObjectInfo> d_flag2Us;
  rf<ObjectInfo> d_flag1Them;
  rf<ObjectInfo> d_flag2Them;
  rf<ObjectInfo> d_centerCircle;
  rf<ObjectInfo> d_objectsByType[32];
};

} // namespace nalt

#endif
