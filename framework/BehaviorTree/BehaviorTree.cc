/*
 * Builds behaviour trees from the XML configuration by recursion. The private walk alternates
 * between create, which makes one behaviour and visits its slots, and addChildren, which resolves
 * each reference and calls create again. d_building holds the current path for cycle and depth
 * checks, while d_built collects the finished objects for the constructed calls, which wait until
 * the whole tree is wired. Configuration errors throw, and a tree enters s_behaviorTrees only
 * after its constructor has succeeded.
 */
#include "BehaviorTree/BehaviorTree.hh"

#include "BehaviorFactory/BehaviorFactory.hh"
#include "Conf/Conf.hh"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace nalt {

std::map<std::string, rf<BehaviorTree>> BehaviorTree::s_behaviorTrees;

namespace {

bool isElement(xmlNodePtr node, char const* name) {
  return node->type == XML_ELEMENT_NODE && node->name &&
         std::strcmp(reinterpret_cast<char const*>(node->name), name) == 0;
}

/// The decimal integer at the start of `text` as the C library reads it; no digits give 0.
int leadingInt(std::string const& text) {
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

/// Keeps a behaviour id on the path of behaviours being built while its subtree is built.
class PathEntry {
public:
  // The destructor removes the id on a normal return and on an exception alike, so the path
  // matches the active calls of create.
  PathEntry(std::vector<std::string>& path, std::string const& id) : d_path(path) { d_path.push_back(id); }
  ~PathEntry() { d_path.pop_back(); }

private:
  std::vector<std::string>& d_path;
};

} // namespace

BehaviorTree::BehaviorTree(std::string const& id) : d_id(id) {
  create();
}

void BehaviorTree::createBehaviorTrees() {
  XMLNodeSet trees = SConf::getInstance().selectXPath("/conf/behavior-tree");
  for (XMLNode tree : trees) {
    // Elements without an id are skipped; two with the same id make the first of them throw, as
    // create demands exactly one match.
    if (!xmlHasProp(tree.getNode(), reinterpret_cast<xmlChar const*>("id")))
      continue;
    std::string id = tree.getProp("id");
    rf<BehaviorTree> built = new BehaviorTree(id);
    s_behaviorTrees[id] = built;
  }
}

std::string BehaviorTree::behaviorXPath(std::string const& behaviorId) const {
  return "/conf/behavior-tree[@id='" + d_id + "']/behaviors/behavior[@id='" + behaviorId + "']";
}

// XPath has no escape inside a quoted text: an apostrophe would end the id early and change the query.
void BehaviorTree::checkId(std::string const& id, std::string const& what) const {
  if (id.find('\'') != std::string::npos)
    throw std::runtime_error("(BehaviorTree::create) Apostrophe in " + what + "!");
}

void BehaviorTree::create() {
  Conf& conf = SConf::getInstance();
  checkId(d_id, "behavior tree id " + d_id);
  XMLNodeSet trees = conf.selectXPath("/conf/behavior-tree[@id='" + d_id + "']");
  if (trees.empty())
    throw std::runtime_error("(BehaviorTree::create) Behavior tree " + d_id + " does not exist!");
  if (trees.size() > 1)
    throw std::runtime_error("(BehaviorTree::create) Multiple behavior trees with id " + d_id);
  XMLNodeSet wins = conf.selectKept(behaviorXPath("win"));
  if (wins.empty())
    throw std::runtime_error("(BehaviorTree::create) Behavior tree " + d_id + " has no win behavior!");
  if (wins.size() > 1)
    throw std::runtime_error("(BehaviorTree::create) Multiple win behaviors in behavior tree " + d_id);

  d_behaviors.clear();
  d_building.clear();
  d_built.clear();
  d_win = create(wins.front());

  // Every object built hears it, also a copy of an id referred to twice that the map no longer holds.
  std::vector<rf<Behavior>> built;
  built.swap(d_built);
  // The stable sort keeps build order among objects sharing an id: win, b, a, b becomes a, first
  // b, second b, win.
  std::stable_sort(built.begin(), built.end(),
                   [](rf<Behavior> const& a, rf<Behavior> const& b) { return a->d_id < b->d_id; });
  for (rf<Behavior> const& behavior : built)
    behavior->constructed();
}

rf<Behavior> BehaviorTree::create(XMLNode const& element) {
  std::string id = element.getProp("id");
  std::string type = element.getProp("type");
  checkId(id, "behavior id " + id + " in behavior tree " + d_id);
  // The path is empty when win is built, so win takes one of the 256 levels.
  if (d_building.size() >= s_maxDepth)
    throw std::runtime_error("(BehaviorTree::create) Behaviors nest deeper than " +
                             std::to_string(s_maxDepth) + " at " + id + " in behavior tree " + d_id + ".");
  if (d_built.size() >= s_maxBehaviors)
    throw std::runtime_error("(BehaviorTree::create) Behavior tree " + d_id + " would build more than " +
                             std::to_string(s_maxBehaviors) + " behaviors.");

  rf<Behavior> behavior = SBehaviorFactory::getInstance().createBehavior(type, id, d_id);
  if (!behavior)
    throw std::runtime_error("(BehaviorTree::create) " + type +
                             ": unknown behavior type (trying to create behavior with id: " + id +
                             " in behavior tree " + d_id + ")");
  behavior->d_behaviorTreeId = d_id;
  // Recorded before the children are built, so a parent precedes its subtree in build order, and
  // the object counts toward the limit at once.
  d_built.push_back(behavior);

  // The id must be on the path before any slot is read, or a behaviour referring directly to
  // itself would go unnoticed.
  PathEntry entry(d_building, id);
  for (xmlNodePtr child = element->children; child; child = child->next)
    if (isElement(child, "slot"))
      addChildren(behavior, XMLNode(child));

  // Runs after the subtree is done; a later object with the same id replaces this entry but not
  // the object wired into its slot.
  d_behaviors[id] = behavior;
  return behavior;
}

void BehaviorTree::addChildren(rf<Behavior> const& behavior, XMLNode const& slotElement) {
  std::string index = slotElement.getProp("index");
  std::string::size_type dash = index.find('-');
  // The index "2-1" means step 2, slot 1. Without a dash the whole text serves for both, so "3"
  // means step 3, slot 3.
  int step = leadingInt(index.substr(0, dash));
  int slot = leadingInt(dash == std::string::npos ? index : index.substr(dash + 1));

  for (xmlNodePtr child = slotElement->children; child; child = child->next) {
    if (!isElement(child, "behavior"))
      continue;
    XMLNode reference(child);
    std::string refid = reference.getProp("refid");
    std::string commit = reference.getProp("commit");
    std::string scicc = reference.getProp("scicc");
    // Checked per reference, so a slot element without behaviours is accepted even on a type that
    // has no steps.
    if (!behavior->d_tree)
      throw std::runtime_error("(BehaviorTree::create) Behavior " + behavior->d_id + " of type " +
                               behavior->d_type + " has no steps, so slot " + index + " cannot hold " +
                               refid + " in behavior tree " + d_id + ".");
    checkId(refid, "behavior id " + refid + " in behavior tree " + d_id);

    std::string xpath = behaviorXPath(refid);
    XMLNodeSet found = SConf::getInstance().selectKept(xpath);
    if (found.size() > 1)
      throw std::runtime_error("(BehaviorTree::create) '" + xpath +
                               "' found multiple times in behavior tree " + d_id + ".");
    if (found.empty())
      throw std::runtime_error("(BehaviorTree::create) '" + xpath + "' not found in behavior tree " + d_id +
                               ".");

    // A behaviour inside its own subtree would be built, and later run, without end.
    if (std::find(d_building.begin(), d_building.end(), refid) != d_building.end()) {
      // If win holds a, a holds b and b refers to a, the message shows win -> a -> b -> a. Two
      // sibling references to one id are no cycle, because the first has left the path by then.
      std::string path;
      for (std::string const& id : d_building)
        path += id + " -> ";
      throw std::runtime_error("(BehaviorTree::create) Behavior " + refid + " refers to itself (" + path +
                               refid + ") in behavior tree " + d_id + ".");
    }

    rf<Behavior> built = create(found.front());
    // Both flags come from the reference, not from the behaviour's own element, so two references
    // to one id can differ. Only the exact text "1" sets them; "true" does not.
    built->d_commit = commit == "1";
    built->d_scicc = scicc == "1";
    behavior->addToSlot(built, static_cast<unsigned>(step), static_cast<unsigned>(slot));
  }
}

} // namespace nalt
