#ifndef NALT_BEHAVIORFACTORY_HH
#define NALT_BEHAVIORFACTORY_HH

#include "Behavior/Behavior.hh"
#include "Ref/Ref.hh"
#include "Singleton/Singleton.hh"

#include <map>
#include <string>

namespace nalt {

/// Process-wide table from behaviour type name to the function that creates such a behaviour.
class BehaviorFactory {
public:
  /// Makes a behaviour from its id and the id of the behaviour tree it belongs to.
  typedef rf<Behavior> (*Creator)(std::string const& id, std::string const& behaviorTreeId);

  /// Stores `creator` under `type`, replacing an earlier registration of that name.
  void registerCreator(std::string const& type, Creator creator);

  /// A new behaviour of the registered type (exact, case-sensitive name). An unregistered type throws
  /// std::runtime_error; errors of the creation function pass out unchanged.
  rf<Behavior> createBehavior(std::string const& type, std::string const& id,
                              std::string const& behaviorTreeId) const;

private:
  std::map<std::string, Creator> d_creators;
};

/// The creation function of behaviour class T, which is constructed from (id, behaviour-tree id).
template <class T>
rf<Behavior> createBehavior(std::string const& id, std::string const& behaviorTreeId) {
  return rf<Behavior>(new T(id, behaviorTreeId));
}

typedef Singleton<BehaviorFactory> SBehaviorFactory;

} // namespace nalt

#endif
