/*
 * Maps type names to creator functions: registration fills the table, and creation looks up the
 * exact name and calls the function stored under it.
 */
#include "FormationFactory/FormationFactory.hh"

#include <stdexcept>

namespace vorn {

void FormationFactory::registerCreator(std::string const& type, Creator creator) {
  d_creators[type] = creator;
}

nalt::rf<Formation> FormationFactory::createFormation(std::string const& type, std::string const& id) const {
  auto found = d_creators.find(type);
  if (found == d_creators.end())
    throw std::runtime_error("createFormation: no creation function registered for '" + type + "'!");
  return found->second(id);
}

} // namespace vorn
