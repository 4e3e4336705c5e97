#ifndef NALT_CEREBELLUM_HH
#define NALT_CEREBELLUM_HH

#include "Cerebellum/Action.hh"
#include "Ref/Ref.hh"
#include "Singleton/Singleton.hh"
#include "Types/Types.hh"

#include <array>
#include <vector>

namespace nalt {

class AgentSocketComm;

/// Turns the actions behaviours queued during a cycle into effector messages: speeds for one joint
/// add up, a hinge speed goes out only when it changed, say texts are joined into one message.
class Cerebellum {
public:
  Cerebellum();

  void addAction(rf<Action> action);

  /// Queues on comm, in this order: every beam, the joints by increasing index, one say. Empties
  /// the action list, also when an action names a joint outside the body's 22 (std::runtime_error,
  /// nothing queued) or the body has a universal joint with no room for its second axis.
  void outputCommands(AgentSocketComm& comm);

private:
  /// The last sent speed before anything was sent: differs from any speed a behaviour asks for.
  static constexpr double s_unsent = -1000.0;

  std::vector<rf<Action>> d_actions;
  /// Hinge speeds (radians per cycle) last handed to the link.
  std::array<double, Types::NJOINTS> d_lastSentSpeed;
};

typedef Singleton<Cerebellum> SCerebellum;

} // namespace nalt

#endif
