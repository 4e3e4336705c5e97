/*
 * Maps type names to creation functions, so that a caller holding only configuration text can
 * build behaviours; creators must be registered before the first lookup of their name.
 */
#include "BehaviorFactory/BehaviorFactory.hh"

#include <cassert>
#include <stdexcept>

namespace nalt {

void BehaviorFactory::registerCreator(std::string const& type, Creator creator) {
  assert(creator);
  d_creators[type] = creator;
}

rf<Behavior> BehaviorFactory::createBehavior(std::string const& type, std::string const& id,
                                             std::string const& behaviorTreeId) const {
  // Uses find because operator[] would insert an empty creator for an unknown name.
  auto found = d_creators.find(type);
  if (found == d_creators.end())
    throw std::runtime_error("createBehavior: no creation function registered for '" + type + "' with id '" +
                             id + "' in behavior tree '" + behaviorTreeId + "'!");
  return found->second(id, behaviorTreeId);
}

} // namespace nalt
