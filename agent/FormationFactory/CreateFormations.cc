// Building the configured formations lives with the factory, so the formations never include it.
#include "Conf/Conf.hh"
#include "Formation/Formation.hh"
#include "FormationFactory/FormationFactory.hh"

namespace vorn {

void Formation::createFormations() {
  nalt::Conf& conf = nalt::SConf::getInstance();
  FormationFactory& factory = SFormationFactory::getInstance();
  for (nalt::XMLNode element : conf.selectXPath("/conf/formation")) {
    if (!xmlHasProp(element.getNode(), reinterpret_cast<xmlChar const*>("id")))
      continue;
    std::string const id = element.getProp("id");
    nalt::rf<Formation> formation = factory.createFormation(element.getProp("type"), id);
    s_formationById[id] = formation;
  }
}

} // namespace vorn
