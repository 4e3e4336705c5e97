#ifndef VORN_WALKDIRECTIONGOAL_HH
#define VORN_WALKDIRECTIONGOAL_HH

#include "AST/Goal.hh"
#include "Ref/Ref.hh"
#include "SlotGoal/SlotGoal.hh"

#include <Eigen/Core>

namespace vorn {

/// The walk-direction goal that skills hand to the walk filters (avoiding walk, path planning): walk
/// toward the local point "Dir" at "Speed" (the range's midpoint), facing "FaceDir" (local).
struct WalkDirectionGoal {
  double speed;
  Eigen::Vector3d dir;
  Eigen::Vector3d faceDir;

  /// Reads the three variables; a missing one throws the goal's std::runtime_error naming it.
  static WalkDirectionGoal read(nalt::StateNode const& goal);
  /// A slot goal of the form handed on: one conjunct holding, in this order, the vector "Dir", the
  /// range "Speed" and the vector "FaceDir", each exact.
  static SlotGoal slotGoal();
  /// Writes this goal into one made by slotGoal() and returns the goal tree.
  nalt::rf<nalt::StateNode> const& writeTo(SlotGoal& goal) const;

  EIGEN_MAKE_ALIGNED_OPERATOR_NEW
};

} // namespace vorn

#endif
