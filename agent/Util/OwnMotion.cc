#include "Util/Util.hh"

#include "Conf/Conf.hh"

namespace vorn {

std::string Util::ownMotion(std::string const& id) {
  if (id.find('\'') != std::string::npos)
    return "";
  std::string const path = "/conf/motion[@id='" + id + "'][1]";
  return nalt::SConf::getInstance().selectXPath(path).empty() ? "" : path;
}

} // namespace vorn
