/*
 * Finds a motion's own settings in the configuration: ownMotion yields a path prefix or "", and
 * ownText reads the first node below that prefix.
 */
#include "Util/Util.hh"

#include "Conf/Conf.hh"

namespace vorn {

std::string Util::ownMotion(std::string const& id) {
  if (id.find('\'') != std::string::npos)
    return "";
  std::string const path = "/conf/motion[@id='" + id + "'][1]";
  return nalt::SConf::getInstance().selectXPath(path).empty() ? "" : path;
}

std::optional<std::string> Util::ownText(std::string const& own, std::string const& path) {
  // Without this test, path alone would be queried.
  if (own.empty())
    return std::nullopt;
  nalt::XMLNodeSet nodes = nalt::SConf::getInstance().selectXPath(own + path);
  if (nodes.empty())
    return std::nullopt;
  return nodes.front().getContent();
}

} // namespace vorn
