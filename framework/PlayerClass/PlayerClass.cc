/*
 * Reads player classes from the configuration and binds each to its behaviour tree.
 * createPlayerClasses takes the checked indices from configuredIndices, constructs one object per
 * index and stores it in the shared map that getPlayerClass searches. The NALTPlayerClass
 * constructor goes back to the configuration with its index and looks up the named tree, so the
 * configuration and the trees must be ready first.
 */
#include "PlayerClass/PlayerClass.hh"

#include "Conf/Conf.hh"

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

namespace nalt {

std::map<unsigned, rf<PlayerClass>> PlayerClass::s_playerClasses;

rf<PlayerClass> PlayerClass::getPlayerClass(unsigned index) {
  auto found = s_playerClasses.find(index);
  return found == s_playerClasses.end() ? rf<PlayerClass>() : found->second;
}

namespace {

// An index as the configuration look-ups compare it: a whole number, blanks around it allowed. A sign,
// other characters or a number past the largest int are refused.
bool readIndex(std::string const& text, unsigned& index) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  std::size_t last = text.find_last_not_of(" \t\r\n");
  // Blank or empty text has no first character to read; both searches then give npos.
  if (first == std::string::npos)
    return false;
  unsigned long value = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9')
      return false;
    value = 10 * value + static_cast<unsigned long>(text[i] - '0');
    // Tested after each digit, so an overlong number is refused before the cast to unsigned.
    // Leading zeros are fine: "07" gives 7.
    if (value > static_cast<unsigned long>(std::numeric_limits<int>::max()))
      return false;
  }
  index = static_cast<unsigned>(value);
  return true;
}

} // namespace

std::vector<unsigned> PlayerClass::configuredIndices() {
  std::vector<unsigned> indices;
  // An element without the attribute is skipped, while an empty attribute reaches readIndex and
  // throws. Duplicate indices stay in the list, so the class built last is the one kept in the
  // map.
  for (XMLNode element : SConf::getInstance().selectXPath("/conf/player-class"))
    if (xmlHasProp(element.getNode(), reinterpret_cast<xmlChar const*>("index"))) {
      std::string const text = element.getProp("index");
      unsigned index;
      if (!readIndex(text, index))
        throw std::runtime_error("(PlayerClass) The index \"" + text +
                                 "\" of a /conf/player-class is not a whole number from 0 to " +
                                 std::to_string(std::numeric_limits<int>::max()));
      indices.push_back(index);
    }
  return indices;
}

NALTPlayerClass::NALTPlayerClass(unsigned index) : PlayerClass(index) {
  Conf& conf = SConf::getInstance();
  std::string const n = std::to_string(index);
  // XPath compares the attribute with a bare number numerically, so index 7 also finds an element
  // written as "07".
  XMLNodeSet trees = conf.selectXPath("/conf/player-class[@index=" + n + "]/behavior-tree");
  if (trees.empty())
    throw std::runtime_error("(NALTPlayerClass) Player class " + n + " does not have behavior tree!");
  // If several elements match, the first one decides the tree.
  std::string const refid = trees.front().getProp("refid");
  auto found = BehaviorTree::s_behaviorTrees.find(refid);
  // The agent runs the current class's tree every cycle: a class without one could never play.
  if (found == BehaviorTree::s_behaviorTrees.end())
    throw std::runtime_error("(NALTPlayerClass) Behavior tree " + refid + " of player class " + n +
                             " does not exist!");
  d_behaviorTree = found->second;
}

} // namespace nalt
