#ifndef VORN_GAITGENERATORFACTORY_HH
#define VORN_GAITGENERATORFACTORY_HH

#include "GaitGenerator/GaitGenerator.hh"
#include "Ref/Ref.hh"
#include "Singleton/Singleton.hh"

#include <map>
#include <string>

namespace vorn {

/// Process-wide table from gait type name to its creation function, and the one gait generator of
/// the process, built from the configuration at start-up.
class GaitGeneratorFactory {
public:
  /// Makes a generator from the "id" of its configuration element.
  typedef nalt::rf<GaitGenerator> (*Creator)(std::string const& id);

  /// Stores `creator` under `type`, replacing an earlier registration of that name.
  void registerCreator(std::string const& type, Creator creator);

  /// Builds the generator the first "/conf/gaitgenerator" element names (by its "type" and "id")
  /// and makes it the current one. A missing element or attribute, or an unregistered type, throws
  /// std::runtime_error; so does the generator's constructor, and then the current one stays.
  void createGaitGenerator();

  /// The current generator; empty before createGaitGenerator.
  nalt::rf<GaitGenerator> getGaitGenerator() const { return d_gaitGenerator; }

private:
  nalt::rf<GaitGenerator> d_gaitGenerator;
  std::map<std::string, Creator> d_creators;
};

typedef nalt::Singleton<GaitGeneratorFactory> SGaitGeneratorFactory;

/// The creation function of gait class T, which is constructed from its id.
template <class T>
nalt::rf<GaitGenerator> createGaitGenerator(std::string const& id) {
  return nalt::rf<GaitGenerator>(new T(id));
}

} // namespace vorn

#endif
