/*
 * Keeps creation functions by type name and lets the configuration pick one. The configured type
 * must be registered before createGaitGenerator runs, which looks it up, calls it with the id and
 * keeps the result as the current generator.
 */
#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"

#include "Conf/Conf.hh"

#include <libxml/tree.h>
#include <stdexcept>

namespace vorn {

void GaitGeneratorFactory::registerCreator(std::string const& type, Creator creator) {
  d_creators[type] = creator;
}

void GaitGeneratorFactory::createGaitGenerator() {
  nalt::XMLNodeSet elements = nalt::SConf::getInstance().selectXPath("/conf/gaitgenerator");
  if (elements.empty())
    throw std::runtime_error("(VornAgent::init) No gait generator defined in configuration!");
  nalt::XMLNode element = elements.front();
  // Tells an absent attribute from an empty one: an empty type passes here and is left to the
  // lookup below.
  auto has = [&](char const* name) {
    return xmlHasProp(element.getNode(), reinterpret_cast<xmlChar const*>(name)) != nullptr;
  };
  if (!has("type"))
    throw std::runtime_error(
        "(VornAgent::init) Gait generator defined in configuration has no 'type' attribute!");
  std::string type = element.getProp("type");
  if (!has("id"))
    throw std::runtime_error(
        "(VornAgent::init) Gait generator defined in configuration has no 'id' attribute!");
  std::string id = element.getProp("id");

  auto creator = d_creators.find(type);
  // registerCreator accepts a null function too; it counts as unregistered here instead of being
  // called.
  if (creator == d_creators.end() || !creator->second)
    throw std::runtime_error(
        "(GaitGenerotarFactory::createGaitGenerator) No creation function registered for '" + type + "'!");
  // Built first: a constructor that throws leaves the current generator as it was.
  nalt::rf<GaitGenerator> created = creator->second(id);
  d_gaitGenerator = created;
}

} // namespace vorn
