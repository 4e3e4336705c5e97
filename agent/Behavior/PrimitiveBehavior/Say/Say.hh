#ifndef VORN_SAY_HH
#define VORN_SAY_HH

#include "Behavior/PrimitiveBehavior.hh"

#include <string>

namespace vorn {

/// The leaf that speaks: the text variable "Say" of its goal, when not empty, goes out as this
/// cycle's say message. Its parents (role assignment, broadcast) put a packed team message there,
/// or an empty text in the cycles they have nothing to say. Always capable.
///
/// A text the server would not pass on as it is (more than 20 characters, or a blank, parenthesis,
/// quote or backslash, which would also break the framing of everything sent with it) is not
/// sent: a line on standard error and run fails. A goal without "Say" says nothing.
class Say : public nalt::PrimitiveBehavior {
public:
  /// The tree id is not kept: Say reads no parameters of its own.
  Say(std::string const& id, std::string const& behaviorTreeId);

  /// None: Say keeps no state.
  nalt::rf<nalt::StateNode> getCurrentState() override;
  /// (1, 0) whatever the goal.
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
  bool run() override;
};

} // namespace vorn

#endif
