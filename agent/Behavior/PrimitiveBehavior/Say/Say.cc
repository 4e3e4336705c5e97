/*
 * Sends the goal's "Say" text as a say command, reusing the previous command object where it can.
 * Having nothing to say counts as success; only an unsayable text makes run fail.
 */
#include "Behavior/PrimitiveBehavior/Say/Say.hh"

#include "Message/Message.hh"

#include <iostream>

namespace vorn {

Say::Say(std::string const& id, std::string const&) : nalt::PrimitiveBehavior("Say", id) {}

nalt::rf<nalt::StateNode> Say::getCurrentState() {
  return nalt::rf<nalt::StateNode>();
}

nalt::ConfidenceInterval Say::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  return nalt::ConfidenceInterval(1.0, 0.0);
}

bool Say::run() {
  nalt::rf<nalt::StateVarNode> var = d_goal ? d_goal->findVar("Say") : nalt::rf<nalt::StateVarNode>();
  if (!var)
    return true;
  std::string const& text = var->getTextValue();
  if (text.empty())
    return true;
  if (!Message::isSayable(text)) {
    std::cerr << "(Say) Not said, the server would not pass it on: " << text.size() << " characters"
              << std::endl;
    return false;
  }
  // The last command, once the Cerebellum has let go of it, serves again.
  auto* kept = dynamic_cast<nalt::SayAction*>(d_actionCommand.get());
  // A count of 1 means d_actionCommand is the sole owner, so rewriting the text cannot change a
  // command still held elsewhere. Otherwise a new one is made.
  if (kept && kept->getRefCount() == 1) {
    kept->d_text = text;
    issue(d_actionCommand);
  } else {
    issue(new nalt::SayAction(text));
  }
  return true;
}

} // namespace vorn
