#include "Behavior/Dummy/Dummy.hh"

namespace vorn {

Dummy::Dummy(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("Dummy", id, behaviorTreeId) {
  buildStepTree({5, 5, 5, 5, 5});
}

Dummy::~Dummy() = default;

nalt::rf<nalt::StateNode> Dummy::generateGoal(unsigned step, unsigned slot) {
  // Still one disjunct holding one empty conjunct, as the base behaviour makes it.
  nalt::StateNode const* kept = d_emptyGoal.get();
  bool const empty =
      kept && kept->size() == 1 && kept->getChild(0)->size() == 1 && kept->getChild(0)->getChild(0)->empty();
  if (!empty)
    d_emptyGoal = nalt::Behavior::generateGoal(step, slot);
  return d_emptyGoal;
}

} // namespace vorn
