/*
 * Turns the success events of behaviours into a list of short names: connect hooks handler to the
 * signal, handler filters and stores, and take empties the list.
 */
#include "VornAgent/BehaviorGatherer.hh"

#include "Behavior/Behavior.hh"

#include <sigc++/functors/mem_fun.h>

namespace vorn {

BehaviorGatherer::~BehaviorGatherer() {
  d_connection.disconnect();
}

void BehaviorGatherer::connect() {
  // A second connection would overwrite the handle to the first and enter each name twice.
  if (d_connection.connected())
    return;
  d_connection =
      nalt::Behavior::achieveGoal_success_signal.connect(sigc::mem_fun(*this, &BehaviorGatherer::handler));
}

void BehaviorGatherer::disconnect() {
  d_connection.disconnect();
}

void BehaviorGatherer::handler(nalt::rf<nalt::AchieveGoalSuccessEvent> event) {
  std::string const& id = event->d_id;
  if (id == "standup.front-traj" || id == "standup.backtraj")
    return;
  std::string const& type = event->d_type;
  if (type == "Dummy" || type == "PIDMoveJointTo" || type == "Broadcast" || type == "LookAround" ||
      type == "ArmsDown")
    return;
  // Only the first dot cuts: "a.b.c" becomes "b.c", and an id without a dot stays whole.
  std::size_t dot = id.find('.');
  d_ids.push_front(dot == std::string::npos ? id : id.substr(dot + 1));
}

std::list<std::string> BehaviorGatherer::take() {
  std::list<std::string> ids;
  ids.swap(d_ids);
  return ids;
}

} // namespace vorn
