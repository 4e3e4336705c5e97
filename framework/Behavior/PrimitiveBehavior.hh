#ifndef NALT_PRIMITIVEBEHAVIOR_HH
#define NALT_PRIMITIVEBEHAVIOR_HH

#include "Behavior/Behavior.hh"

#include <string>

namespace nalt {

/// Base of leaf behaviours: they act themselves instead of delegating to children. The command a
/// leaf produces waits in d_actionCommand, with the leaf in s_actionCommandBehaviors, until the
/// agent hands it to the Cerebellum at the end of the decision.
class PrimitiveBehavior : public Behavior {
public:
  PrimitiveBehavior(std::string const& type, std::string const& id, std::string behaviorTreeId)
      : Behavior(type, id, std::move(behaviorTreeId)) {}
  PrimitiveBehavior(std::string const& type, std::string const& id) : Behavior(type, id) {}

  /// A leaf has no children to give goals to.
  rf<StateNode> generateGoal(unsigned step, unsigned slot) override;
  bool achieveGoal() override {
    touch();
    return run();
  }
  /// Withdraws a command produced in this cycle: a leaf in an abandoned step sends nothing.
  void reset() override;

  /// Does this cycle's work; true on success.
  virtual bool run() = 0;

protected:
  /// Makes `command` this leaf's command of the cycle, replacing an earlier one.
  void issue(rf<Action> const& command);
};

} // namespace nalt

#endif
