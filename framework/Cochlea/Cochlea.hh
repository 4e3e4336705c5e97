#ifndef NALT_COCHLEA_HH
#define NALT_COCHLEA_HH

#include "Cochlea/VisibleLine.hh"
#include "Ref/Ref.hh"
#include "Singleton/Singleton.hh"
#include "Types/Types.hh"

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <string>
#include <unordered_map>
#include <vector>

namespace nalt {

class Predicate;

/// The last message heard from another player.
struct HeardMessage {
  /// The time the hear perceptor gives; -1 until something is heard.
  double time;
  /// Direction to the speaker in radians.
  double direction;
  std::string message;
  /// The speaker's team as the server labels it; empty when the server gives no label.
  std::string team;
};

/// The goals of the left and the right team as the current message's game state gives them; -1
/// where it gives none (or no whole number from 0 up).
struct ServerScore {
  int left;
  int right;
};

// Every perception identifier in value order; the enumeration and the names come from this one list.
// clang-format off
#define NALT_COCHLEA_INFO_IDS(X) \
  X(iNone) X(iGameState) X(iUnum) X(iTeam) X(iGameTime) X(iPlayMode) X(iTime) X(iNow) X(iStep) X(iVision) \
  X(iVisionFlag1L) X(iVisionFlag2L) X(iVisionFlag1R) X(iVisionFlag2R) X(iVisionGoal1L) X(iVisionGoal2L) \
  X(iVisionGoal1R) X(iVisionGoal2R) X(iVisionCenterCircle) X(iVisionTeamMate1) X(iVisionTeamMate2) \
  X(iVisionTeamMate3) X(iVisionTeamMate4) X(iVisionTeamMate5) X(iVisionTeamMate6) X(iVisionTeamMate7) \
  X(iVisionTeamMate8) X(iVisionTeamMate9) X(iVisionTeamMate10) X(iVisionTeamMate11) X(iVisionPlayerNone) \
  X(iVisionOpponent1) X(iVisionOpponent2) X(iVisionOpponent3) X(iVisionOpponent4) X(iVisionOpponent5) \
  X(iVisionOpponent6) X(iVisionOpponent7) X(iVisionOpponent8) X(iVisionOpponent9) X(iVisionOpponent10) \
  X(iVisionOpponent11) X(iVisionOpponentNone) X(iVisionBall) X(iVisionLine) X(iVisionSelfGT) \
  X(iVisionBallGT) X(iUJ) X(iHJ) X(iHJT) X(iName) X(iAxis) X(iRate) X(iTorque) X(iAxis1) X(iRate1) \
  X(iAxis2) X(iRate2) X(iHeadJoint1) X(iHeadJoint2) X(iLLegJoint1) X(iLLegJoint2) X(iLLegJoint3) \
  X(iLLegJoint4) X(iLLegJoint5) X(iLLegJoint6) X(iRLegJoint1) X(iRLegJoint2) X(iRLegJoint3) X(iRLegJoint4) \
  X(iRLegJoint5) X(iRLegJoint6) X(iLArmJoint1) X(iLArmJoint2) X(iLArmJoint3) X(iLArmJoint4) X(iRArmJoint1) \
  X(iRArmJoint2) X(iRArmJoint3) X(iRArmJoint4) X(iGyro) X(iTorsoGyro) X(iTouch) X(iFootLeft) X(iFootLeft2) \
  X(iFootRight) X(iFootRight2) X(iVal) X(iForceResistancePerceptor) X(iContact) X(iForce) X(iHear) X(iP) \
  X(iBody) X(iBodyHead) X(iBodyRLowerArm) X(iBodyLLowerArm) X(iBodyRFoot) X(iBodyLFoot) \
  X(iRLowerArmTeamMate1) X(iRLowerArmTeamMate2) X(iRLowerArmTeamMate3) X(iRLowerArmTeamMate4) \
  X(iRLowerArmTeamMate5) X(iRLowerArmTeamMate6) X(iRLowerArmTeamMate7) X(iRLowerArmTeamMate8) \
  X(iRLowerArmTeamMate9) X(iRLowerArmTeamMate10) X(iRLowerArmTeamMate11) X(iLLowerArmTeamMate1) \
  X(iLLowerArmTeamMate2) X(iLLowerArmTeamMate3) X(iLLowerArmTeamMate4) X(iLLowerArmTeamMate5) \
  X(iLLowerArmTeamMate6) X(iLLowerArmTeamMate7) X(iLLowerArmTeamMate8) X(iLLowerArmTeamMate9) \
  X(iLLowerArmTeamMate10) X(iLLowerArmTeamMate11) X(iRFootTeamMate1) X(iRFootTeamMate2) X(iRFootTeamMate3) \
  X(iRFootTeamMate4) X(iRFootTeamMate5) X(iRFootTeamMate6) X(iRFootTeamMate7) X(iRFootTeamMate8) \
  X(iRFootTeamMate9) X(iRFootTeamMate10) X(iRFootTeamMate11) X(iLFootTeamMate1) X(iLFootTeamMate2) \
  X(iLFootTeamMate3) X(iLFootTeamMate4) X(iLFootTeamMate5) X(iLFootTeamMate6) X(iLFootTeamMate7) \
  X(iLFootTeamMate8) X(iLFootTeamMate9) X(iLFootTeamMate10) X(iLFootTeamMate11) X(iRLowerArmOpponent1) \
  X(iRLowerArmOpponent2) X(iRLowerArmOpponent3) X(iRLowerArmOpponent4) X(iRLowerArmOpponent5) \
  X(iRLowerArmOpponent6) X(iRLowerArmOpponent7) X(iRLowerArmOpponent8) X(iRLowerArmOpponent9) \
  X(iRLowerArmOpponent10) X(iRLowerArmOpponent11) X(iLLowerArmOpponent1) X(iLLowerArmOpponent2) \
  X(iLLowerArmOpponent3) X(iLLowerArmOpponent4) X(iLLowerArmOpponent5) X(iLLowerArmOpponent6) \
  X(iLLowerArmOpponent7) X(iLLowerArmOpponent8) X(iLLowerArmOpponent9) X(iLLowerArmOpponent10) \
  X(iLLowerArmOpponent11) X(iRFootOpponent1) X(iRFootOpponent2) X(iRFootOpponent3) X(iRFootOpponent4) \
  X(iRFootOpponent5) X(iRFootOpponent6) X(iRFootOpponent7) X(iRFootOpponent8) X(iRFootOpponent9) \
  X(iRFootOpponent10) X(iRFootOpponent11) X(iLFootOpponent1) X(iLFootOpponent2) X(iLFootOpponent3) \
  X(iLFootOpponent4) X(iLFootOpponent5) X(iLFootOpponent6) X(iLFootOpponent7) X(iLFootOpponent8) \
  X(iLFootOpponent9) X(iLFootOpponent10) X(iLFootOpponent11) X(iAcc) X(iAccA) X(iInfoID)
// clang-format on

#define NALT_COCHLEA_ENUMERATOR(name) name,

/// The perception decoder: every value of a server message, stored by information identifier in
/// one table of four-component vectors, with the time of the message that last filled each slot.
class Cochlea {
public:
  enum InfoID : int { NALT_COCHLEA_INFO_IDS(NALT_COCHLEA_ENUMERATOR) };

  typedef std::vector<VisibleLine> VisibleLines;
  typedef std::vector<VisibleLineJunction> VisibleLineJunctions;
  typedef std::vector<Eigen::Vector3d> LinePoints;

  Cochlea();
  ~Cochlea();

  /// The identifier of a server name; iNone for names the table does not hold.
  InfoID translateInfo(std::string const& name) const;
  /// Makes from an alias of to (both names are added to the table when missing).
  void setTranslation(std::string const& from, std::string const& to);
  /// Changes whenever a name's identifier may have changed, and differs between Cochleas (never 0):
  /// an identifier looked up under the same stamp still holds.
  unsigned namesStamp() const { return d_namesStamp; }
  static std::string nameOf(InfoID id);
  /// The play mode of a server play-mode name; UNKNOWN_PLAYMODE for other texts.
  Types::PlayMode translatePlayMode(std::string const& name) const;

  Eigen::Vector4d getInfo(InfoID id) const;
  double getTimestamp(InfoID id) const;
  double getDt(InfoID id) const;
  VisibleLines const& getLines() const { return d_lines; }
  LinePoints const& getLinePoints() const { return d_linePoints; }
  Eigen::Affine3d getSelfTransformGT() const { return d_selfTransformGT; }
  HeardMessage const& getHeardMessage() const { return d_heardMessage; }
  ServerScore const& getScore() const { return d_score; }
  void setTeamName(std::string const& name) { d_teamName = name; }
  std::string const& getTeamName() const { return d_teamName; }

  /// Decodes the message the server link parsed last (the AgentSocketComm singleton's).
  void update();
  /// Decodes one received message (an empty reference changes nothing), then derives the
  /// centre-circle estimate from the seen lines.
  void update(rf<Predicate> const& root);
  void integrate(rf<Predicate> const& root);

  static Eigen::Vector4d parseScalar(rf<Predicate> const& p);
  static Eigen::Vector4d parseVect(rf<Predicate> const& p);
  /// parseVect with the two angles turned from degrees into radians.
  static Eigen::Vector4d parsePolar(rf<Predicate> const& p);
  static Eigen::Affine3d parseTransform(rf<Predicate> const& p);

  void synthesizeDerivedData();
  VisibleLineJunctions getLineJunctions(VisibleLines lines, double maxDistance) const;

private:
  void stamp(InfoID id);

  void decodeGameState(Predicate const& perceptor);
  void decodeTime(Predicate const& perceptor);
  void decodeVision(Predicate const& perceptor);
  void decodeLine(Predicate const& field);
  void decodePlayer(Predicate const& field);
  void decodeHingeJoint(Predicate const& perceptor);
  void decodeTorqueJoint(Predicate const& perceptor);
  void decodeUniversalJoint(Predicate const& perceptor);
  void decodeVector(Predicate const& perceptor, InfoID id);
  void decodeFootForce(Predicate const& perceptor);
  void decodeHear(Predicate const& perceptor);
  /// The forced vertical force before kick-off and until the first real force arrives.
  void overrideForce(Eigen::Vector4d& force);

  /// A server name and its identifier; an empty slot has none.
  struct NameSlot {
    std::string name;
    InfoID id;
    bool used;
  };
  /// The slot holding the name, else the empty slot where it would go.
  NameSlot& slotOf(std::string const& name);
  NameSlot const& slotOf(std::string const& name) const;
  /// Adds the name unless it is there; its slot.
  NameSlot& addName(std::string const& name, InfoID id);

  // The names in open addressing: a power-of-two table at most half full, hashed cheaply. A
  // message's few hundred look-ups then cost little more than reading the names.
  std::vector<NameSlot> d_names;
  std::size_t d_nameCount;
  unsigned d_namesStamp;
  std::unordered_map<std::string, Types::PlayMode> d_playModes;
  Eigen::Vector4d d_info[iInfoID];
  double d_timestamps[iInfoID];
  double d_dts[iInfoID];
  VisibleLines d_lines;
  LinePoints d_linePoints;
  Eigen::Affine3d d_selfTransformGT;
  HeardMessage d_heardMessage;
  ServerScore d_score;
  std::string d_teamName;
  bool d_forceOverride;
  /// The time of the message being decoded.
  double d_now;
};

#undef NALT_COCHLEA_ENUMERATOR

typedef Singleton<Cochlea> SCochlea;

} // namespace nalt

#endif
