#ifndef NALT_CEREBELLUM_HH
#define NALT_CEREBELLUM_HH

#include "Cerebellum/Action.hh"
#include "Ref/Ref.hh"
#include "Singleton/Singleton.hh"
#include "Types/Types.hh"

#include <Eigen/Core>
#include <array>
#include <string>
#include <vector>

namespace nalt {

class AgentSocketComm;

/// Turns the actions behaviours queued during a cycle into effector messages: speeds for one joint
/// add up, a hinge speed goes out only when it changed, say texts are joined into one message.
class Cerebellum {
public:
  /// The largest joint speed the server moves a joint at, radians per 0.02 s cycle (6.1395 rad/s).
  static constexpr double s_maxJointSpeed = 0.12279089419480906;

  /// A joint's speed as it leaves the player: within the server's limit, and 0 (hold) for a speed
  /// that is not a finite number.
  static double sentSpeed(double speed);

  Cerebellum();

  void addAction(rf<Action> action);

  /// Queues on comm, in this order: every beam, the joints by increasing index, one say. Empties
  /// the action list, also when an action names a joint outside the body's 22 (std::runtime_error,
  /// nothing queued) or the body has a universal joint with no room for its second axis. The speed
  /// of a hinge or universal joint goes out as sentSpeed gives it, and a joint an action named keeps
  /// that speed in its record, which the body model predicts with.
  void outputCommands(AgentSocketComm& comm);

private:
  /// Queues the messages of the actions in d_taken.
  void collect(AgentSocketComm& comm);

  /// The last sent speed before anything was sent: differs from any speed a behaviour asks for.
  static constexpr double s_unsent = -1000.0;

  std::vector<rf<Action>> d_actions;
  /// The cycle's actions while they are turned into messages, and the beams and say text they
  /// hold: kept, so that their storage serves every cycle.
  std::vector<rf<Action>> d_taken;
  std::vector<Eigen::Vector3d> d_beams;
  std::string d_sayText;
  /// Hinge speeds (radians per cycle) last handed to the link.
  std::array<double, Types::NJOINTS> d_lastSentSpeed;
};

typedef Singleton<Cerebellum> SCerebellum;

} // namespace nalt

#endif
