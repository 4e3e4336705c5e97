#ifndef VORN_FITNESSFACTORY_HH
#define VORN_FITNESSFACTORY_HH

#include "Fitness/Fitness.hh"
#include "Ref/Ref.hh"
#include "Singleton/Singleton.hh"

#include <map>
#include <string>

namespace vorn {

/// Process-wide table from fitness type name to the function that builds such a fitness from its
/// id, and the one fitness of the process, built from the configuration at start-up.
class FitnessFactory {
public:
  /// Makes a fitness from the "id" of its configuration element.
  typedef nalt::rf<Fitness> (*Creator)(std::string const& id);

  /// Stores creator under type, replacing an earlier registration of that name.
  void registerCreator(std::string const& type, Creator creator);

  /// Builds the fitness of the first "/conf/fitness" element (its "id" and "type") and makes it the
  /// current one; without such an element there is none, and nothing is logged. An element without
  /// "type", an unregistered type and the fitness's own errors throw std::runtime_error.
  void createFitness();

  /// The current fitness; empty when none is configured.
  nalt::rf<Fitness> getFitness() const { return d_fitness; }

private:
  nalt::rf<Fitness> d_fitness;
  std::map<std::string, Creator> d_creators;
};

/// The creation function of fitness class T, which is constructed from its id.
template <class T>
nalt::rf<Fitness> createFitness(std::string const& id) {
  return nalt::rf<Fitness>(new T(id));
}

typedef nalt::Singleton<FitnessFactory> SFitnessFactory;

} // namespace vorn

#endif
