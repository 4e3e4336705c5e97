#ifndef NALT_REFLEXKICK_HH
#define NALT_REFLEXKICK_HH

#include "Behavior/Kick/Kick.hh"

#include "Behavior/Behavior.hh"
#include "Ref/Ref.hh"

#include <string>

namespace nalt {

/// Lets its one Kick fire whenever the ball is within 1 m of the agent and the kick, as the agent now
/// stands, would send it toward the opponents' end into a pass that is not refused (scored as the
/// pass skill scores a pass, with a receiver lead of 1 m). The Kick, the single child of its single
/// slot, gets the empty goal, so its own direction test passes. No parameters.
class ReflexKick : public Behavior {
public:
  ReflexKick(std::string const& id, std::string const& behaviorTreeId);
  ~ReflexKick() override;

  /// Capable when the ball is within 1 m, the kick's heading is within a quarter turn of the field's
  /// +x and the pass it makes scores other than 0; a score above 0.5 is written to standard output
  /// as "ReflexKick capability <score>".
  ConfidenceInterval getCapability(rf<StateNode> state, rf<StateNode> goal) override;
  /// Finds the Kick on the first call (without the engine's update: the reflex keeps no choice and
  /// no commitment of its own). A slot with no child, more than one, or one that is not a Kick throws
  /// std::runtime_error ("ReflexKick: No child behavior in slot 0.", "ReflexKick: Too many child
  /// behaviors.", "ReflexKick: Child in slot 0 must be a behavior node.", "ReflexKick: Child in slot 0
  /// must be a kick behavior.").
  void update() override;

  /// Empty until the first update.
  rf<vorn::Kick> const& getKick() const { return d_kick; }

private:
  void resolveKick();

  bool d_resolved;
  rf<vorn::Kick> d_kick;
};

} // namespace nalt

#endif
