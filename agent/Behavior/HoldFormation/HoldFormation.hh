#ifndef VORN_HOLDFORMATION_HH
#define VORN_HOLDFORMATION_HH

#include "Behavior/Behavior.hh"
#include "SlotGoal/SlotGoal.hh"

#include <string>

namespace vorn {

/// Keeps the player at its place in the formation its player class holds in the current situation.
/// The formation's point is moved 2.5 m out in front of the goal line when it lies in a penalty area
/// that already holds more than two team-mates (and the agent is not in it yet), kept behind the
/// centre line during kick-offs, kept 0.6 m from any other player standing on it, and bent round
/// the ball or, failing that, the first team-mate or opponent in the way. A place farther than 1.5 m and more
/// than 50 degrees off the facing is walked to facing it (turning slowly on the way until it lies within 35
/// degrees), until 0.8 m from it. Its one slot, normally the gait behaviour, gets the walk goal:
///
///   "Type" "Walk", "TargetPos" (the local point, z 0), "FaceDir" (the formation's local facing)
///
/// Without a class or a formation for the situation: "No formation loaded!" on standard error and an
/// empty goal. Not capable during kick-offs.
class HoldFormation : public nalt::Behavior {
public:
  HoldFormation(std::string const& id, std::string const& behaviorTreeId);
  ~HoldFormation() override;

  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;

private:
  /// Moves the local place 0.6 m off every other player nearer it than that, away from the player.
  void keepOffPlayers(Eigen::Vector3d& local);
  /// Faces a far place beside or behind before walking there, slowly while it is well off the
  /// facing; near the place the formation's facing holds again.
  void turnToward(Eigen::Vector3d& local, Eigen::Vector3d& face);

  SlotGoal d_walk;
  bool d_facingPlace = false;
  /// One disjunct holding one conjunct without variables.
  nalt::rf<nalt::StateNode> d_empty;
};

} // namespace vorn

#endif
