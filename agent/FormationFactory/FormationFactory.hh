#ifndef VORN_FORMATIONFACTORY_HH
#define VORN_FORMATIONFACTORY_HH

#include "Formation/Formation.hh"
#include "Ref/Ref.hh"
#include "Singleton/Singleton.hh"

#include <map>
#include <string>

namespace vorn {

/// Process-wide table from formation type name to the function that builds such a formation from
/// its id. Start-up registers the types, then builds the configured formations
/// (Formation::createFormations).
class FormationFactory {
public:
  typedef nalt::rf<Formation> (*Creator)(std::string const& id);

  /// Stores creator under type, replacing an earlier registration of that name.
  void registerCreator(std::string const& type, Creator creator);

  /// A new formation of the registered type (exact name). An unregistered type throws
  /// std::runtime_error "createFormation: no creation function registered for '<type>'!"; the
  /// constructor's errors pass out unchanged.
  nalt::rf<Formation> createFormation(std::string const& type, std::string const& id) const;

private:
  std::map<std::string, Creator> d_creators;
};

/// The creation function of formation class T, which is constructed from its id.
template <class T>
nalt::rf<Formation> createFormation(std::string const& id) {
  return nalt::rf<Formation>(new T(id));
}

typedef nalt::Singleton<FormationFactory> SFormationFactory;

} // namespace vorn

#endif
