#ifndef VORN_GAITGENERATORBEHAVIOR_HH
#define VORN_GAITGENERATORBEHAVIOR_HH

#include "Behavior/PrimitiveBehavior.hh"

#include <string>

namespace vorn {

/// The leaf through which every walk, dribble, kick and stand reaches the legs: turns its goal into
/// one gait request and hands it to the current gait generator. Always capable: the parent's goal
/// alone decides the motion. The gait goal:
///
///   "Type"           text: "Walk", "Dribble", "Kick" or "Stand"; any other text walks
///   "TargetPos"      vector (X, Y, Z): the local point to walk or dribble to
///   "FaceDir"        vector: the local direction to face while walking or dribbling
///   "TargetKickDir"  vector: the local direction the ball should leave in (Kick)
///
/// A goal without "Type" that holds the walk-direction vector "Dir" walks toward the local point
/// "Dir" facing "FaceDir" ("Speed" is not read: the gait's own speed rule applies); a goal with
/// neither, or no goal, stands. A vector the type needs missing from the goal throws
/// std::runtime_error naming it ("FaceDir" first), and no request is made.
class GaitGeneratorBehavior : public nalt::PrimitiveBehavior {
public:
  GaitGeneratorBehavior(std::string const& id, std::string const& behaviorTreeId);
  ~GaitGeneratorBehavior() override;

  /// None: the behaviour keeps no state.
  nalt::rf<nalt::StateNode> getCurrentState() override;
  /// (1, 0) whatever the goal.
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
  /// Makes this cycle's request; true. Without a current gait generator: std::runtime_error.
  bool run() override;
};

} // namespace vorn

#endif
