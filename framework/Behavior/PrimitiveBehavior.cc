#include "Behavior/PrimitiveBehavior.hh"

namespace nalt {

rf<StateNode> PrimitiveBehavior::generateGoal(unsigned, unsigned) {
  return rf<StateNode>();
}

void PrimitiveBehavior::reset() {
  // Looked up by address: a temporary reference to this must not be the one that frees it.
  for (auto it = s_actionCommandBehaviors.begin(); it != s_actionCommandBehaviors.end(); ++it)
    if (it->get() == this) {
      s_actionCommandBehaviors.erase(it);
      return;
    }
}

void PrimitiveBehavior::issue(rf<Action> const& command) {
  d_actionCommand = command;
  s_actionCommandBehaviors.insert(rf<Behavior>(this));
}

} // namespace nalt
