#include "Behavior/Dummy/Dummy.hh"

namespace vorn {

Dummy::Dummy(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("Dummy", id, behaviorTreeId) {
  buildStepTree({5, 5, 5, 5, 5});
}

Dummy::~Dummy() = default;

} // namespace vorn
