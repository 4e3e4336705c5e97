#ifndef VORN_REGISTRY_HH
#define VORN_REGISTRY_HH

#include "BehaviorFactory/BehaviorFactory.hh"

#include <cstddef>

namespace vorn {

class FitnessFactory;
class FormationFactory;
class GaitGeneratorFactory;

/// A behaviour type name and its creation function.
struct BehaviorType {
  char const* name;
  nalt::BehaviorFactory::Creator create;
};

/// Every behaviour type a configured tree may name, the player's and the framework's, in the order
/// they are registered. The one place that knows them all.
BehaviorType const* behaviorTypes(std::size_t& count);

/// Registers each of behaviorTypes() under its name (an earlier registration of a name is replaced).
void registerBehaviors(nalt::BehaviorFactory& factory);

/// Registers the formations under their type names.
void registerFormations(FormationFactory& factory);

/// Registers the fitness functions under their type names.
void registerFitnesses(FitnessFactory& factory);

/// Registers the gait generators under their type names.
void registerGaitGenerators(GaitGeneratorFactory& factory);

} // namespace vorn

#endif
