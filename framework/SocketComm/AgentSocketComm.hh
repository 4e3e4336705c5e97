#ifndef NALT_AGENTSOCKETCOMM_HH
#define NALT_AGENTSOCKETCOMM_HH

#include "BodyPart/BodyPart.hh"
#include "Event/Event.hh"
#include "Predicate/Predicate.hh"
#include "Ref/Ref.hh"
#include "Singleton/Singleton.hh"
#include "SocketComm/SocketComm.hh"
#include "Types/Types.hh"

#include <Eigen/Core>
#include <array>
#include <sigc++/signal.h>
#include <string>

namespace nalt {

/// The player's link to the server, with the composers of every message the agent sends. Each
/// make...Message builds a message; the operation of the same name queues it for the next send.
class AgentSocketComm : public SocketComm {
public:
  /// Length of one server cycle in seconds. Joint speeds are counted in radians per cycle inside
  /// the agent (the body model's prediction relies on it); the server reads radians per second.
  static constexpr double s_cycleSeconds = 0.02;

  /// Connected to by the localiser; nothing emits it here (beams reach the localiser directly).
  sigc::signal<void, rf<BeamEvent>> beam_signal;

  /// The speed the server is sent for an internal joint speed (radians per cycle).
  static double wireSpeed(double speed) { return speed / s_cycleSeconds; }

  /// (init (unum U) (teamname T))
  static rf<Predicate> makeInitMessage(unsigned unum, std::string const& team);
  /// (beam X Y Z): x, y in metres, facing angle in degrees, as given.
  static rf<Predicate> makeBeamMessage(Eigen::Vector3d const& pos);
  /// " (E V)" with the speed sent in radians per second.
  static rf<Predicate> makeMoveHingeJointMessage(Types::Joint joint, double speed);
  /// " (E V1 V2)" with both speeds sent in radians per second.
  static rf<Predicate> makeMoveUniversalJointMessage(Types::Joint joint, double speed1, double speed2);
  /// " (E V)" with the value as given.
  static rf<Predicate> makeMoveTorqueJointMessage(Types::Joint joint, double value);
  /// The message for the joint's kind; a universal joint's value goes to the axis its record stands for.
  static rf<Predicate> makeMoveJointMessage(Types::Joint joint, double value);
  /// (say S)
  static rf<Predicate> makeSayMessage(std::string const& text);
  /// (syn)
  static rf<Predicate> makeSynMessage();
  /// (scene rsg/agent/F): the robot model F the server is to build for this agent.
  static rf<Predicate> makeSceneMessage(std::string const& rsg);

  void init(unsigned unum, std::string const& team);
  void beam(Eigen::Vector3d const& pos);
  void moveHingeJoint(Types::Joint joint, double speed);
  void moveUniversalJoint(Types::Joint joint, double speed1, double speed2);
  void moveTorqueJoint(Types::Joint joint, double value);
  void moveJoint(Types::Joint joint, double value);
  void say(std::string const& text);
  void syn();
  void scene(std::string const& rsg);

  /// One server cycle: queues syn, sends everything queued as one frame, receives one message.
  void update();

  /// Throws std::runtime_error naming what when text cannot stand as one word of a message: empty,
  /// or holding a blank, a parenthesis, a quote or a control character, any of which would break
  /// the message or smuggle another one in.
  static void checkWord(std::string const& what, std::string const& text);
  /// The same for a robot model: a word, or a word, one blank and the robot type (a whole number).
  static void checkRobotModel(std::string const& rsg);

  /// The AgentModel's record of the joint. A joint outside the body's 22, or one the body has no
  /// record of, throws std::runtime_error.
  static rf<Joint> jointRecord(Types::Joint joint);

private:
  void queue(rf<Predicate> const& message) { d_outputQueue.push_back(message); }

  /// The hinge message last queued for each joint, with its number leaf: rewritten in place for the
  /// next speed once the queue no longer holds it (and nobody else does), so that a cycle's joint
  /// messages allocate nothing.
  struct HingeMessage {
    rf<Predicate> message;
    Predicate* effector = nullptr;
    Predicate* speed = nullptr;
  };
  std::array<HingeMessage, Types::NJOINTS> d_hingeMessages;
  /// Never changes: the same tree goes out every cycle.
  rf<Predicate> d_synMessage;
};

typedef Singleton<AgentSocketComm> SAgentSocketComm;

} // namespace nalt

#endif
