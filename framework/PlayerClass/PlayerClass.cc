#include "PlayerClass/PlayerClass.hh"

#include "Conf/Conf.hh"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace nalt {

std::map<unsigned, rf<PlayerClass>> PlayerClass::s_playerClasses;

rf<PlayerClass> PlayerClass::getPlayerClass(unsigned index) {
  auto found = s_playerClasses.find(index);
  return found == s_playerClasses.end() ? rf<PlayerClass>() : found->second;
}

std::vector<unsigned> PlayerClass::configuredIndices() {
  std::vector<unsigned> indices;
  for (XMLNode element : SConf::getInstance().selectXPath("/conf/player-class"))
    if (xmlHasProp(element.getNode(), reinterpret_cast<xmlChar const*>("index")))
      indices.push_back(static_cast<unsigned>(
          static_cast<int>(std::strtol(element.getProp("index").c_str(), nullptr, 10))));
  return indices;
}

NALTPlayerClass::NALTPlayerClass(unsigned index) : PlayerClass(index) {
  Conf& conf = SConf::getInstance();
  std::string const n = std::to_string(index);
  XMLNodeSet trees = conf.selectXPath("/conf/player-class[@index=" + n + "]/behavior-tree");
  if (trees.empty())
    throw std::runtime_error("(NALTPlayerClass) Player class " + n + " does not have behavior tree!");
  std::string const refid = trees.front().getProp("refid");
  auto found = BehaviorTree::s_behaviorTrees.find(refid);
  // The agent runs the current class's tree every cycle: a class without one could never play.
  if (found == BehaviorTree::s_behaviorTrees.end())
    throw std::runtime_error("(NALTPlayerClass) Behavior tree " + refid + " of player class " + n +
                             " does not exist!");
  d_behaviorTree = found->second;
}

} // namespace nalt
