#include "FitnessFactory/FitnessFactory.hh"

#include "Conf/Conf.hh"

#include <stdexcept>

namespace vorn {

void FitnessFactory::registerCreator(std::string const& type, Creator creator) {
  d_creators[type] = creator;
}

void FitnessFactory::createFitness() {
  nalt::Conf const& conf = nalt::SConf::getInstance();
  nalt::XMLNodeSet elements = conf.selectXPath("/conf/fitness");
  if (elements.empty()) {
    d_fitness = nalt::rf<Fitness>();
    return;
  }
  std::string id = elements.front().getProp("id");
  // The type of the same element as the id: another element's type would pair one fitness's
  // parameters with another's function.
  nalt::XMLNodeSet types = conf.selectXPath("/conf/fitness[1]/@type");
  if (types.empty())
    throw std::runtime_error("FitnessFactory: fitness " + id + " does not have type!");
  std::string type = types.front().getContent();
  auto creator = d_creators.find(type);
  if (creator == d_creators.end())
    throw std::runtime_error("createFitness: no creation function registered for '" + type + "'!");
  d_fitness = creator->second(id);
}

} // namespace vorn
