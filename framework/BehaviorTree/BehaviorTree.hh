#ifndef NALT_BEHAVIORTREE_HH
#define NALT_BEHAVIORTREE_HH

#include "Behavior/Behavior.hh"
#include "Conf/XMLNode.hh"
#include "Ref/Ref.hh"

#include <map>
#include <string>
#include <vector>

namespace nalt {

/// A configured behaviour tree ("/conf/behavior-tree"): the behaviours built from its description,
/// wired into each other's slots, with the "win" behaviour as root.
class BehaviorTree : public RefAble {
public:
  /// Deepest nesting of behaviours below "win", and most behaviour objects, one tree may build.
  /// Every reference builds its own object, so a few lines of configuration could otherwise ask for
  /// an unbounded number of them.
  static unsigned const s_maxDepth = 256;
  static unsigned const s_maxBehaviors = 10000;

  /// Builds the tree at once; a configuration error throws std::runtime_error and leaves no tree.
  explicit BehaviorTree(std::string const& id);

  /// Builds every configured tree with an id into s_behaviorTrees. The first error passes out; trees
  /// built before it stay.
  static void createBehaviorTrees();

  /// Builds the win behaviour and everything below it, then tells every behaviour it is complete.
  void create();
  /// Builds the behaviour of one "behavior" element with everything its slots refer to.
  rf<Behavior> create(XMLNode const& element);

  std::string const& getId() const { return d_id; }
  rf<Behavior> getWin() const { return d_win; }
  /// Every behaviour of the tree by id; of an id built more than once, the object built last.
  std::map<std::string, rf<Behavior>> const& getBehaviors() const { return d_behaviors; }

  static std::map<std::string, rf<BehaviorTree>> s_behaviorTrees;

private:
  std::string behaviorXPath(std::string const& behaviorId) const;
  void checkId(std::string const& id, std::string const& what) const;
  void addChildren(rf<Behavior> const& behavior, XMLNode const& slot);

  std::string d_id;
  std::map<std::string, rf<Behavior>> d_behaviors;
  rf<Behavior> d_win;
  /// Ids of the behaviours being built, from win down: a reference back into it is a cycle.
  std::vector<std::string> d_building;
  /// Every behaviour built so far, in build order.
  std::vector<rf<Behavior>> d_built;
};

} // namespace nalt

#endif
