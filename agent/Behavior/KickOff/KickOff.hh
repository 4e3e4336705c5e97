#ifndef VORN_KICKOFF_HH
#define VORN_KICKOFF_HH

#include "Behavior/Behavior.hh"

#include <string>

namespace vorn {

/// Lets its child (a kick) take our kick-off: capable in KICKOFF_US while the agent stands less than
/// 1 m from the centre spot. The child gets the empty goal. No parameters.
class KickOff : public nalt::Behavior {
public:
  KickOff(std::string const& id, std::string const& behaviorTreeId);
  ~KickOff() override;

  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
};

} // namespace vorn

#endif
