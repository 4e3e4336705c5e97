#ifndef VORN_DIVE_HH
#define VORN_DIVE_HH

#include "Behavior/Behavior.hh"

#include <string>

namespace vorn {

/// Decides whether one kind of goalkeeper dive fits the ball's path; its child, a fixed dive motion,
/// gets the empty goal. Capable when, outside both goal kicks, the agent stands in our penalty area,
/// some opponent is ahead of the ball, the ball is level with or in front of the agent, still moving,
/// at least 0.2 m away, and will come to rest at least 0.2 m behind it, and the point K of its path
/// nearest the agent lies in the band of "/type" on the side of "/side":
///
///   "/type" 0: |K| from 0.6 to 0.8 m; 1: 0.08 to 0.6 m; 2: exactly 0.6 m or 0.8 to 1.0 m;
///   any other value: 0.08 to 1.0 m (bounds included)
///   "/side" 0: the agent's left (K.x <= 0); 1: its right (K.x >= 0); any other value: either
///
/// A player other than the keeper is warned on standard error each time, and the decision goes on.
class Dive : public nalt::Behavior {
public:
  Dive(std::string const& id, std::string const& behaviorTreeId);

  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;

  int getSide() const { return d_side; }
  int getType() const { return d_type; }

  /// Whether a ball path passing k metres from the agent suits a dive of the type.
  static bool inBand(int type, double k);

private:
  int d_side;
  int d_type;
};

} // namespace vorn

#endif
