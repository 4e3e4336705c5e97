#ifndef VORN_WAIT_HH
#define VORN_WAIT_HH

#include "Behavior/Behavior.hh"

#include <string>

namespace vorn {

/// A time gate: capable only during the first "/time" seconds (default 1000) after the first update
/// that carried the time, so that the behaviour in its one slot runs only at the start of a run. The
/// window runs from that first update, not from when Wait is first reached. Its slot gets the empty
/// goal.
class Wait : public nalt::Behavior {
public:
  Wait(std::string const& id, std::string const& behaviorTreeId);

  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;

  double getDuration() const { return d_duration; }

private:
  double d_duration;
};

} // namespace vorn

#endif
