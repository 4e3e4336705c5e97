#ifndef NALT_BEHAVIOR_HH
#define NALT_BEHAVIOR_HH

#include "AST/AST.hh"
#include "AST/Goal.hh"
#include "Cerebellum/Action.hh"
#include "Conf/Conf.hh"
#include "Event/Event.hh"
#include "Ref/Ref.hh"
#include "Singleton/Singleton.hh"

#include <list>
#include <ostream>
#include <set>
#include <sigc++/sigc++.h>
#include <string>
#include <vector>

namespace nalt {

/// How capable a behaviour is of a goal: a value and its spread.
class ConfidenceInterval {
public:
  ConfidenceInterval() : d_value(0), d_spread(0) {}
  ConfidenceInterval(double value, double spread) : d_value(value), d_spread(spread) {}

  /// Capable when value + spread reaches 0.5; a sum that is not a number never does.
  bool isCapable() const { return d_value + d_spread >= 0.5; }

  double d_value;
  double d_spread;
};

class Behavior;

/// A child behaviour placed in a slot of its parent's step tree.
class BehaviorNode : public AST::Node {
public:
  explicit BehaviorNode(rf<Behavior> const& behavior);

  rf<Behavior> d_behavior;
};

/// Ranking of a slot's children: higher capability value (in hundredths) first. Values that are
/// not a number rank after all others, so the order stays consistent.
struct CapabilityCompare {
  bool operator()(rf<AST::Node> const& a, rf<AST::Node> const& b) const;
  bool operator()(ConfidenceInterval const& a, ConfidenceInterval const& b) const;
};

/// Base of every behaviour: a node of the goal-driven decision tree, always held through counted
/// references (the engine keeps some while it runs). Children sit in the slots of
/// the steps of the step tree (root, step, slot and behaviour nodes).
class Behavior : public RefAble {
public:
  /// Kinds of the nodes of the step tree.
  enum NodeKind { ROOT_NODE = 1, STEP_NODE = 2, SLOT_NODE = 3, BEHAVIOR_NODE = 4 };

  Behavior(std::string const& type, std::string const& id, std::string behaviorTreeId);
  Behavior(std::string const& type, std::string const& id);
  virtual ~Behavior();

  virtual void preGenerateGoal(unsigned step);
  virtual rf<StateNode> generateGoal(unsigned step, unsigned slot);
  virtual rf<StateNode> getCurrentState();
  virtual ConfidenceInterval getCapability(rf<StateNode> state, rf<StateNode> goal);
  /// Called once the whole behaviour tree has been built.
  virtual void constructed();
  /// Per-cycle refresh: updates stale last chosen children and derives the commitment flags.
  virtual void update();
  /// Tries to achieve the goal of the last setGoal; true when it was achieved in this call.
  virtual bool achieveGoal();
  /// Returns this behaviour and everything below it to the unstarted state.
  virtual void reset();

  /// Rates the goal and keeps it; returns the capability.
  ConfidenceInterval setGoal(rf<StateNode> goal);
  ConfidenceInterval capable(bool high) const;
  /// Throws std::runtime_error when the step or slot does not exist.
  void addToSlot(rf<Behavior> child, unsigned step, unsigned slot);

  /// One parameter of this behaviour under its configuration entry; def when absent or unreadable.
  template <class T>
  T getConfParam(std::string const& path, T def) const {
    XMLNodeSet nodes = Singleton<Conf>::getInstance().getParams(d_behaviorTreeId, d_id, path);
    if (nodes.empty())
      return def;
    return Conf::readValue(nodes.front().getContent(), def);
  }

  /// Writes a configuration skeleton of this behaviour's slots.
  void generateConf(std::ostream& out);
  void generateConf(std::ostream& out, rf<AST::Node> node, unsigned& stepCounter);
  /// Writes the running behaviours, outermost first.
  static void dumpStack();

  std::string d_type;
  std::string d_id;
  rf<AST::Node> d_tree;
  int d_curStep;
  double d_curStepStart;
  rf<StateNode> d_goal;
  std::string d_behaviorTreeId;
  ConfidenceInterval d_capability;
  rf<Action> d_actionCommand;
  bool d_commit;
  bool d_committed;
  bool d_keepLastChosen;
  bool d_scicc;
  double d_lastUpdate;
  std::vector<rf<Behavior>> d_lastChosen;
  double d_capableLow;
  double d_capableHigh;
  /// Whether s_actionCommandBehaviors holds this behaviour: most resets then need no search.
  bool d_commandListed = false;
  /// Whether this behaviour and every one below it are as reset() left them, so that resetting it
  /// again would change nothing: the choices not taken in a cycle are whole subtrees that have not
  /// run since their last reset, and would otherwise be walked through every cycle.
  bool d_resetDone = false;
  /// The behaviours with this one in a slot (a behaviour may serve in several).
  std::vector<Behavior*> d_parents;

  /// Marks that this behaviour's state may leave the reset state: for it and every behaviour above
  /// it, a reset has work to do again. Called on the way into update, setGoal and achieveGoal.
  void touch() {
    if (!d_resetDone)
      return;
    d_resetDone = false;
    for (Behavior* parent : d_parents)
      parent->touch();
  }

  /// Behaviours whose achieveGoal is running, outermost first.
  static std::list<rf<Behavior>> s_behStack;
  /// Behaviours whose action command goes out this cycle.
  static std::set<rf<Behavior>> s_actionCommandBehaviors;
  /// Empties s_actionCommandBehaviors; its entries are kept for the next insertions, so that a
  /// cycle's commands need no new storage.
  static void clearActionCommands();
  /// Puts behavior into s_actionCommandBehaviors, in a kept entry when there is one.
  static void addActionCommand(Behavior* behavior);
  /// Takes behavior out of s_actionCommandBehaviors, keeping the entry.
  static void removeActionCommand(Behavior* behavior);
  static sigc::signal<void, rf<BehaviorEvent>> behavior_signal;
  static sigc::signal<void, rf<AchieveGoalSuccessEvent>> achieveGoal_success_signal;

protected:
  /// Builds the step tree: one step per entry, with that many slots.
  void buildStepTree(std::vector<unsigned> const& slotsPerStep);

  bool doCurrentStep();
  bool doNextStep();
  bool doLastChosen();

private:
  rf<AST::Node> getStep(int step) const;
  /// Gives every child of each slot with children its slot's goal and ranks the slot. Returns the
  /// number of slots with children; stops at the first slot without a capable child (badSlot).
  unsigned rateStep(AST::Node& step, unsigned stepIndex, double now, int& badSlot);
  /// Runs one capable child per slot; on failure resets the whole step and forgets its choices.
  bool runStep(AST::Node& step, bool report);
  void resetStep(AST::Node& step);
  /// Resets child unless nothing has happened to it since its last reset.
  static void resetChild(Behavior& child);
  /// Publishes a progress event with this message; nothing is made when nobody listens.
  void publishMessage(char const* message);
  /// Publishes the success of achieveGoal on both signals, to those that listen.
  void publishSuccess();

  /// The record last handed to the success listeners: handed out again while no listener keeps it.
  rf<AchieveGoalSuccessEvent> d_successEvent;
};

} // namespace nalt

#endif
