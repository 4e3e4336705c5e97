/*
 * Gives the formation types their two shared services: checked reading of configured numbers, and
 * short accessors to the live game state. The parameter readers build a path from the formation's
 * id, take the text of the first match and convert it, differing only in how they treat an absent
 * key and a range. They serve the constructors, so d_id must be set before a derived constructor
 * reads its keys; the accessors ask the singletons again on each call.
 */
#include "Formation/Formation.hh"

#include "Conf/Conf.hh"
#include "Localizer/Localizer.hh"
#include "Singleton/Singleton.hh"
#include "Util/Util.hh"
#include "WorldModel/WorldModel.hh"

#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace vorn {

std::map<std::string, nalt::rf<Formation>> Formation::s_formationById;

namespace {

// The text of the first node the path selects; false when it selects nothing.
bool firstText(std::string const& path, std::string& text) {
  nalt::XMLNodeSet nodes = nalt::SConf::getInstance().selectXPath(path);
  if (nodes.empty())
    return false;
  text = nodes.front().getContent();
  return true;
}

// A node that is present but empty fails the extraction and throws, unlike an absent one, which
// the callers handle before coming here.
template <class T>
T readNumber(std::string const& path, std::string const& text) {
  std::istringstream in(text);
  // The classic locale keeps "." as the decimal point whatever the global locale is.
  in.imbue(std::locale::classic());
  T value{};
  in >> value;
  bool finite = true;
  if constexpr (std::is_floating_point_v<T>)
    finite = std::isfinite(value);
  if (in.fail() || !finite)
    throw std::runtime_error("Formation configuration parameter is not a number: " + path + " = '" + text +
                             "'");
  return value;
}

} // namespace

Formation::Formation(std::string const& id) : d_id(id) {
  // XPath has no escape inside a quoted text.
  if (id.find('\'') != std::string::npos)
    throw std::runtime_error("Formation id with an apostrophe: " + id);
}

Formation::~Formation() = default;

// For id back1 and key "/anchor/@x" this gives "/conf/formation[@id='back1']/param/anchor/@x".
std::string Formation::paramPath(std::string const& key) const {
  return "/conf/formation[@id='" + d_id + "']/param" + key;
}

template <class T>
T Formation::getParam(std::string const& key) const {
  std::string const path = paramPath(key);
  std::string text;
  if (!firstText(path, text))
    return T(0);
  return readNumber<T>(path, text);
}

// The template's body is visible only here, so these are the types other sources can link against;
// a further type needs its own line here and in the header.
template int Formation::getParam<int>(std::string const&) const;
template double Formation::getParam<double>(std::string const&) const;

double Formation::getRequiredParam(std::string const& key) const {
  std::string const path = paramPath(key);
  std::string text;
  if (!firstText(path, text))
    throw std::runtime_error("Formation configuration is missing required parameter: " + path);
  return readNumber<double>(path, text);
}

unsigned Formation::getBoundedParam(std::string const& key, unsigned low, unsigned high) const {
  std::string const path = paramPath(key);
  std::string text;
  // An absent key keeps this 0 and still meets the range check, so it throws when low is above 0.
  double value = 0;
  bool const given = firstText(path, text);
  // Truncation comes before the check: with a range of 0 to 10, 10.9 passes as 10 while 11 throws.
  if (given)
    value = std::trunc(readNumber<double>(path, text));
  // Checked as a double: a negative or huge value must not wrap round into the range.
  if (!(value >= low && value <= high))
    throw std::runtime_error("Formation configuration parameter out of range [" + std::to_string(low) + ", " +
                             std::to_string(high) + "]: " + path +
                             (given ? " = '" + text + "'" : std::string(" (absent)")));
  return static_cast<unsigned>(value);
}

Eigen::Vector3d Formation::toLocalFlat(Eigen::Vector3d const& p) {
  return Util::localizer().globalToLocal(p, true);
}

Eigen::Vector3d Formation::ballGlobal() {
  return Util::localizer().getBall()->getPositionGlobal();
}

Eigen::Vector3d Formation::ballLocalFlat() {
  return Util::localizer().getBall()->getPositionLocal(true);
}

Eigen::Vector3d Formation::myGlobal() {
  return Util::localizer().getMe()->getPositionGlobal();
}

nalt::Types::PlayMode Formation::playMode() {
  return nalt::Singleton<nalt::WorldModel>::getInstance().getPlayMode();
}

} // namespace vorn
