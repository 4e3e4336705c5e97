#ifndef NALT_ACTION_HH
#define NALT_ACTION_HH

#include "Ref/Ref.hh"
#include "Types/Types.hh"

#include <Eigen/Core>
#include <string>

namespace nalt {

/// A command a behaviour produced this cycle, queued for the Cerebellum.
class Action : public RefAble {
public:
  enum Kind { MOVE_JOINT = 1, BEAM = 4, SAY = 5 };

  explicit Action(int kind) : d_kind(kind) {}
  // Released through references to the base: the whole record must go.
  virtual ~Action() = default;

  int getKind() const { return d_kind; }

private:
  int d_kind;
};

/// Turn a joint: speed in radians per 0.02 s cycle.
class MoveJointAction : public Action {
public:
  MoveJointAction(Types::Joint joint, double speed) : Action(MOVE_JOINT), d_joint(joint), d_speed(speed) {}

  Types::Joint d_joint;
  double d_speed;
};

/// Place the player before kick-off: x, y in metres, facing angle in degrees.
class BeamAction : public Action {
public:
  explicit BeamAction(Eigen::Vector3d const& position) : Action(BEAM), d_position(position) {}

  Eigen::Vector3d d_position;
};

class SayAction : public Action {
public:
  explicit SayAction(std::string const& text) : Action(SAY), d_text(text) {}

  std::string d_text;
};

} // namespace nalt

#endif
