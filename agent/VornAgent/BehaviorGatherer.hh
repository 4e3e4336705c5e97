#ifndef VORN_BEHAVIORGATHERER_HH
#define VORN_BEHAVIORGATHERER_HH

#include "Event/Event.hh"
#include "Ref/Ref.hh"

#include <list>
#include <sigc++/connection.h>
#include <sigc++/trackable.h>
#include <string>

namespace vorn {

/// Collects the names of the behaviours that reached their goal, for the agent's annotation on the
/// visualiser. Joint-level and housekeeping behaviours are left out: they succeed every cycle and
/// would bury the skills. Trackable, so a signal connected to it is cut when it dies.
class BehaviorGatherer : public sigc::trackable {
public:
  BehaviorGatherer() = default;
  ~BehaviorGatherer();

  BehaviorGatherer(BehaviorGatherer const&) = delete;
  BehaviorGatherer& operator=(BehaviorGatherer const&) = delete;

  /// Listens to nalt::Behavior::achieveGoal_success_signal until disconnect.
  void connect();
  void disconnect();
  bool isConnected() const { return d_connection.connected(); }

  /// Puts the behaviour's id, less everything up to its first '.', at the front of the list, unless
  /// it is a get-up motion or of a type left out.
  void handler(nalt::rf<nalt::AchieveGoalSuccessEvent> event);

  /// Newest first.
  std::list<std::string> const& getIds() const { return d_ids; }
  /// Hands the names over (newest first) and starts an empty list.
  std::list<std::string> take();
  void clear() { d_ids.clear(); }

private:
  std::list<std::string> d_ids;
  sigc::connection d_connection;
};

} // namespace vorn

#endif
