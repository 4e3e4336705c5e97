#ifndef NALT_BEAM_HH
#define NALT_BEAM_HH

#include "Behavior/PrimitiveBehavior.hh"

#include <Eigen/Core>
#include <limits>
#include <string>

namespace nalt {

/// Beams the player to the position its goal names in "X", "Y" (metres, field frame) and "Z" (facing
/// angle, degrees), and tells the localiser at once. The position is first clamped to where the server
/// will put the player: the own half, inside the side lines.
class Beam : public PrimitiveBehavior {
public:
  /// Built without a behaviour tree id (the tree sets it); there are no parameters to read.
  explicit Beam(std::string const& id, std::string const& behaviorTreeId = std::string());

  /// An empty reference: a beam does not depend on the current state.
  rf<StateNode> getCurrentState() override;
  /// (1, 0) for a goal with all three coordinates as numbers, otherwise (-1, 0).
  ConfidenceInterval getCapability(rf<StateNode> state, rf<StateNode> goal) override;
  /// Fails, doing nothing, when the goal does not name a whole position. While it runs cycle after
  /// cycle towards the same position it beams once and then every `s_rebeamMessages` messages: the
  /// server, in sync mode, now and then aborts under a beam every cycle, and every beam throws away what
  /// the localiser has seen since.
  bool run() override;

  /// The goal's position, or false when a coordinate is missing or not a finite number.
  static bool goalPosition(rf<StateNode> const& goal, Eigen::Vector3d& position);
  /// The position the server puts a player beamed to `position`: x within [-length/2, 0], y within
  /// [-width/2, width/2] of the WorldModel's field; the angle stays.
  static Eigen::Vector3d whereTheServerPutsIt(Eigen::Vector3d const& position);

  /// Messages after which an unchanged beam is sent again, in case the server did not take it.
  static int const s_rebeamMessages = 100;

  EIGEN_MAKE_ALIGNED_OPERATOR_NEW

private:
  Eigen::Vector3d d_beamed = Eigen::Vector3d::Constant(std::numeric_limits<double>::quiet_NaN());
  int d_beamedAt = 0;
  int d_lastRun = -2; // no run yet: never the message before the first
};

/// Passes the player's configured beam position to the behaviours in its slots: one for when the own
/// team kicks off, one for otherwise. Committed while the game stands still before a kick-off.
class BeamTo : public Behavior {
public:
  /// Reads, for the AgentModel's shirt number N, the parameters
  /// "/where[@wegetkickoff=K and @unum=N]/@x", "@y" and "@z" for K = 1 and 0. A coordinate that is
  /// missing or not a number throws a NaltException (pointer).
  BeamTo(std::string const& id, std::string const& behaviorTreeId);

  /// The kick-off or the other position as vector variables "X", "Y", "Z", the same for every slot.
  rf<StateNode> generateGoal(unsigned step, unsigned slot) override;
  /// (1, 0) before a kick-off and after a goal, capable(false) otherwise.
  ConfidenceInterval getCapability(rf<StateNode> state, rf<StateNode> goal) override;
  void update() override;

  Eigen::Vector3d const& getKickOffPosition() const { return d_kickOffPosition; }
  Eigen::Vector3d const& getOtherPosition() const { return d_otherPosition; }

  EIGEN_MAKE_ALIGNED_OPERATOR_NEW

private:
  Eigen::Vector3d readPosition(bool weGetKickOff, std::string const& unum) const;

  Eigen::Vector3d d_kickOffPosition;
  Eigen::Vector3d d_otherPosition;
  rf<StateNode> d_kickOffGoal;
  rf<StateNode> d_otherGoal;
};

} // namespace nalt

#endif
