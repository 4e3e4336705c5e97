#ifndef NALT_AGENTMODEL_HH
#define NALT_AGENTMODEL_HH

#include "BodyPart/BodyPart.hh"
#include "Conf/XMLNode.hh"
#include "Ref/Ref.hh"
#include "Singleton/Singleton.hh"
#include "Types/Types.hh"

#include <Eigen/Core>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace nalt {

/// The agent's model of its own body: the tree of limbs and joints built from "/conf/agentmodel",
/// its posture in the torso frame, the body sensors and posture tests.
class AgentModel {
public:
  AgentModel();
  virtual ~AgentModel();

  AgentModel(AgentModel const&) = delete;
  AgentModel& operator=(AgentModel const&) = delete;

  void setUnum(unsigned unum) { d_unum = unum; }
  unsigned getUnum() const { return d_unum; }

  /// Builds the body from the configuration and registers the joint perceptors with the Cochlea.
  /// A broken body description throws std::runtime_error.
  void initBody();
  /// Builds the part `node` describes and everything hanging from it below `parent` (the root when
  /// `parent` is empty); returns the weight built.
  double initBody(XMLNode& node, rf<Joint> parent);

  /// The joint's name in the configuration; "unknown" for a joint without one.
  std::string getJointName(Types::Joint joint) const;

  /// A deep copy of the subtree at a limb or joint that shares no record with the model.
  rf<BodyPart> getBodyPartCopy(rf<BodyPart> part);
  rf<BodyPart> getBodyCopy() { return getBodyPartCopy(d_torso); }

  /// Per cycle: joint angles and posture from the perception, sensors, fall direction.
  void update();
  /// The posture advanced by the commanded joint speeds.
  void predict() { updatePosture(true, rf<BodyPart>(), true); }
  /// Forward kinematics from `start` (the torso when empty); with updateJoints the joint angles are
  /// first read from the perception (and advanced by the commanded speeds when predicting).
  void updatePosture(bool predict, rf<BodyPart> start, bool updateJoints);
  void checkDirectionOfFall();
  /// Centre of mass in the torso frame, from the transforms of the last posture update.
  void updateCOM();

  bool isDown(bool b) const;
  bool onMyBelly() const;
  bool onMyBack() const;
  bool onMySide() const;
  bool onMyFeet() const;

  /// The 22 joint angles in Types::Joint order (0 for a joint the body lacks).
  Eigen::VectorXd getJointAngles() const;
  /// A limb's position in the agent-local frame; std::runtime_error for a part the body lacks.
  Eigen::Vector3d getBodyPartPositionLocal(Types::BodyPart part) const;

  /// The robot model the server is to build: "rsg" of the body section when it has one (it may
  /// carry the robot type after a blank, e.g. "nao/nao_hetero.rsg 1"), else "nao/nao.rsg".
  std::string const& getRsg() const { return d_rsg; }
  /// Takes the robot model from the configuration, which the scene message needs before the body
  /// is built; a configuration without one leaves it as it is.
  void readRsg();
  rf<BodyPart> getTorso() const { return d_torso; }
  double getTotalWeight() const { return d_totalWeight; }
  rf<Joint> getJoint(Types::Joint joint) const;
  /// The body's record of a joint index (0 to NJOINTS - 1) without a counted reference, or null; the
  /// body holds it while its structure stands.
  Joint* jointRecord(Types::Joint joint) const { return d_jointIndex[joint]; }
  rf<Limb> getLimb(Types::BodyPart part) const;
  Eigen::Vector3d const& getCOM() const { return d_COM; }
  Eigen::Vector3d const& getFootContactLeft() const { return d_footContactLeft; }
  Eigen::Vector3d const& getFootContactRight() const { return d_footContactRight; }
  Eigen::Vector3d const& getFootForceLeft() const { return d_footForceLeft; }
  Eigen::Vector3d const& getFootForceRight() const { return d_footForceRight; }
  Eigen::Vector3d const& getGyro() const { return d_gyro; }
  Eigen::Vector3d const& getPrevGyro() const { return d_prevGyro; }
  Eigen::Vector3d const& getAcc() const { return d_acc; }
  int getDirectionOfFall() const { return d_directionOfFall; }
  double getJointCommandTime() const { return d_jointCommandTime; }
  void setJointCommandTime(double time) { d_jointCommandTime = time; }

  std::map<std::string, Types::Joint> const& getJointNameMap() const { return d_jointNameMap; }
  std::map<Types::Joint, rf<Joint>> const& getJointMap() const { return d_jointMap; }
  std::map<std::string, Types::BodyPart> const& getBodyPartNameMap() const { return d_bodyPartNameMap; }
  std::map<Types::BodyPart, rf<Limb>> const& getLimbMap() const { return d_limbMap; }

  EIGEN_MAKE_ALIGNED_OPERATOR_NEW

private:
  struct Build;
  /// A part waiting in the posture update's walk; joint is set when the part is known to be one.
  struct PosturePart {
    BodyPart* part;
    Joint* joint;
  };
  double build(Build& build, XMLNode const& node, rf<Joint> const& parent);
  double buildLimb(Build& build, XMLNode const& node, rf<Joint> const& parent);
  rf<Joint> makeJoint(XMLNode const& node);
  double buildPart2(Build& build, XMLNode const& jointNode, rf<Joint> const& joint);

  std::string d_rsg;
  unsigned d_unum;
  rf<BodyPart> d_torso;
  double d_totalWeight;
  Eigen::Vector3d d_COM;
  Eigen::Vector3d d_footContactLeft;
  Eigen::Vector3d d_footContactRight;
  Eigen::Vector3d d_footForceLeft;
  Eigen::Vector3d d_footForceRight;
  Eigen::Vector3d d_gyro;
  Eigen::Vector3d d_prevGyro;
  Eigen::Vector3d d_acc;
  int d_directionOfFall;
  std::map<std::string, Types::Joint> d_jointNameMap;
  std::map<Types::Joint, rf<Joint>> d_jointMap;
  /// The map's records of the body's 22 joints by index, for the look-ups of every cycle.
  std::array<Joint*, Types::NJOINTS> d_jointIndex{};
  std::map<std::string, Types::BodyPart> d_bodyPartNameMap;
  std::map<Types::BodyPart, rf<Limb>> d_limbMap;
  double d_jointCommandTime;
  std::vector<PosturePart> d_postureQueue;
};

typedef Singleton<AgentModel> SAgentModel;

} // namespace nalt

#endif
