#ifndef VORN_LOOKAT_HH
#define VORN_LOOKAT_HH

#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"

#include <string>

namespace vorn {

/// Turns the head toward the ball: "Angle" for the pan joint's behaviour in slot 0 (the ball's
/// azimuth from the head) and for the tilt joint's in slot 1 (its elevation), "Gain" 0.2 in both.
/// Capable only while the ball is tracked and its resting point is near, or enough players are
/// tracked to keep the picture of the game without looking around; otherwise a scanning sibling can
/// take over.
class LookAt : public nalt::Behavior {
public:
  /// Reads "/maxballdist" (metres, default 1.0), "/minaliveplayers" and "/minaliveopponents" (counts,
  /// default 3). A negative count throws std::runtime_error naming the parameter.
  LookAt(std::string const& id, std::string const& behaviorTreeId);

  /// The ball's direction from the head, worked out once per step so both slots agree. A ball
  /// estimate that is not a number keeps the last direction.
  void preGenerateGoal(unsigned step) override;
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;
  /// Never before kick-off or while the ball's estimate is not alive; otherwise when the ball's
  /// resting point is nearer than "/maxballdist", or at least "/minaliveopponents" opponents and
  /// "/minaliveplayers" team-mates are alive.
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;

  double getAzimuth() const { return d_azimuth; }
  double getElevation() const { return d_elevation; }

private:
  unsigned readCount(char const* key) const;

  double d_maxBallDistance;
  unsigned d_minAlivePlayers;
  unsigned d_minAliveOpponents;
  double d_distance = 0;
  double d_azimuth = 0;
  double d_elevation = 0;
  SlotGoal d_pan;
  SlotGoal d_tilt;
  SlotGoal d_other;
};

} // namespace vorn

#endif
