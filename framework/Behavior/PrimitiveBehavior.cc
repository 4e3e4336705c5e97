/*
 * Issuing stores a leaf's command and lists the leaf for sending; reset unlists it but keeps the
 * command.
 */
#include "Behavior/PrimitiveBehavior.hh"

namespace nalt {

rf<StateNode> PrimitiveBehavior::generateGoal(unsigned, unsigned) {
  return rf<StateNode>();
}

void PrimitiveBehavior::reset() {
  removeActionCommand(this);
  d_resetDone = true;
}

void PrimitiveBehavior::issue(rf<Action> const& command) {
  d_actionCommand = command;
  addActionCommand(this);
}

} // namespace nalt
