#ifndef VORN_DUMMY_HH
#define VORN_DUMMY_HH

#include "Behavior/Behavior.hh"

#include <string>

namespace vorn {

/// A plain container for configured children: 5 steps of 5 slots, empty goals, always capable.
class Dummy : public nalt::Behavior {
public:
  Dummy(std::string const& id, std::string const& behaviorTreeId);
  ~Dummy() override;

  /// The base behaviour's empty goal, one kept for every slot and cycle while nobody has added to it
  /// (a container runs every cycle: a new goal each time would cost the heap).
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;

private:
  nalt::rf<nalt::StateNode> d_emptyGoal;
};

} // namespace vorn

#endif
