/*
 * Ties a player class to its configured formations and picks one by game situation. The
 * constructor reads the formation elements into two parallel vectors, where one index describes
 * one element. getFormation() then searches them, using the detector's current situation when the
 * caller names none.
 */
#include "XVPlayerClass/XVPlayerClass.hh"

#include "Conf/Conf.hh"
#include "Singleton/Singleton.hh"
#include "XVSituationDetector/XVSituationDetector.hh"

#include <stdexcept>

namespace vorn {

XVPlayerClass::XVPlayerClass(unsigned index) : nalt::NALTPlayerClass(index) {
  std::string const n = std::to_string(index);
  nalt::XMLNodeSet elements =
      nalt::SConf::getInstance().selectXPath("/conf/player-class[@index=" + n + "]/formation");
  if (elements.empty())
    throw std::runtime_error("(NALTPlayerClass) Player class " + n + " does not have formation!");
  for (nalt::XMLNode element : elements) {
    // Looked up without adding an empty entry: the map holds only formations that were built.
    auto found = Formation::s_formationById.find(element.getProp("refid"));
    // A null entry is still pushed, so that both vectors keep the same length and order.
    d_formations.push_back(found == Formation::s_formationById.end() ? nalt::rf<Formation>() : found->second);
    d_situations.push_back(element.getProp("situation"));
  }
}

nalt::rf<Formation> XVPlayerClass::getFormation() const {
  // A single formation is returned whatever its situation says, without asking the detector.
  if (d_formations.size() == 1)
    return d_formations.front();
  nalt::SituationDetector& detector = nalt::Singleton<nalt::SituationDetector>::getInstance();
  // The player's own detector names the situation without building a text every cycle.
  if (auto const* own = dynamic_cast<XVSituationDetector const*>(&detector))
    return getFormation(own->currentSituation());
  return getFormation(detector.getSituation());
}

nalt::rf<Formation> XVPlayerClass::getFormation(std::string const& situation) const {
  nalt::rf<Formation> fallback;
  for (size_t i = 0; i < d_formations.size(); ++i) {
    // The search goes on after a default, as an exact match may follow; with "default" then
    // "playonthem", asking for "playonthem" returns the second.
    if (d_situations[i] == "default")
      fallback = d_formations[i];
    if (d_situations[i] == situation)
      return d_formations[i];
  }
  return fallback;
}

} // namespace vorn
