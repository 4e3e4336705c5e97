#ifndef NALT_PLAYERCLASS_HH
#define NALT_PLAYERCLASS_HH

#include "BehaviorTree/BehaviorTree.hh"
#include "Ref/Ref.hh"

#include <map>
#include <vector>

namespace nalt {

/// How a player plays, configured under "/conf/player-class" with a numeric index. All classes of the
/// process are kept by index in s_playerClasses.
class PlayerClass : public RefAble {
public:
  explicit PlayerClass(unsigned index) : d_index(index) {}
  // The map's references own subclasses too.
  virtual ~PlayerClass() = default;

  unsigned getIndex() const { return d_index; }

  /// Builds a T (constructed from the index) for every configured player class with an "index"
  /// attribute, in document order, replacing a class stored under the same index. A constructor's
  /// error passes out at once; classes built before it stay.
  template <class T>
  static void createPlayerClasses() {
    for (unsigned index : configuredIndices())
      s_playerClasses[index] = rf<PlayerClass>(new T(index));
  }

  /// The class stored under `index`; empty when there is none.
  static rf<PlayerClass> getPlayerClass(unsigned index);
  /// A copy of all classes by index.
  static std::map<unsigned, rf<PlayerClass>> getPlayerClasses() { return s_playerClasses; }

  static std::map<unsigned, rf<PlayerClass>> s_playerClasses;

private:
  /// The "index" attributes of the configured player classes, in document order. An index that is
  /// no whole number from 0 to the largest int throws std::runtime_error before any class is built.
  static std::vector<unsigned> configuredIndices();

  unsigned d_index;
};

/// A player class that runs the behaviour tree its configuration names.
class NALTPlayerClass : public PlayerClass {
public:
  /// Takes the tree named by "/conf/player-class[@index=N]/behavior-tree/@refid" from
  /// BehaviorTree::s_behaviorTrees, so the trees must be built first. A class without a
  /// "behavior-tree" element, or naming a tree that was not built, throws std::runtime_error.
  explicit NALTPlayerClass(unsigned index);

  rf<BehaviorTree> getBehaviorTree() const { return d_behaviorTree; }

private:
  rf<BehaviorTree> d_behaviorTree;
};

} // namespace nalt

#endif
