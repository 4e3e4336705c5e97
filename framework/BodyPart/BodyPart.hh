#ifndef NALT_BODYPART_HH
#define NALT_BODYPART_HH

#include "Distribution/Distribution.hh"
#include "Ref/Ref.hh"
#include "Types/Types.hh"

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <string>
#include <vector>

namespace nalt {

/// A node of the body tree: a limb or a joint.
class BodyPart : public RefAble {
public:
  /// What a part is, told without a dynamic_cast by the walks over the body of every cycle.
  enum class Kind { Other, Limb, Joint };

  BodyPart();
  virtual ~BodyPart() = default;

  Kind kind() const { return d_kind; }

  std::string d_name;
  /// Pose in the frame of the part the last posture update started from (normally the torso).
  Eigen::Affine3d d_transform;

  EIGEN_MAKE_ALIGNED_OPERATOR_NEW

protected:
  explicit BodyPart(Kind kind);

private:
  Kind d_kind;
};

class Joint;

/// A rigid segment of the body.
class Limb : public BodyPart {
public:
  Limb();

  double d_weight;
  /// Share of the whole body's weight; 0 until the body is built.
  double d_relativeWeight;
  Eigen::Vector3d d_size;
  /// The joints hanging from this limb, in configuration order.
  std::vector<rf<Joint>> d_joints;
  Types::BodyPart d_id;
};

/// One rotational degree of freedom.
class Joint : public BodyPart {
public:
  Joint();

  /// Angle of the estimate, radians.
  double getAngle() const { return d_angle->getMu()(0); }
  /// Replaces the angle estimate with the given mean and variance.
  void setAngle(double angle, double variance);

  Eigen::Vector3d d_axis;
  std::string d_perceptor;
  std::string d_effector;
  Types::Joint d_id;
  Types::JointType d_type;
  int d_ujIndex;
  double d_min;
  double d_max;
  rf<NormalDistribution> d_angle;
  double d_rate;
  double d_torque;
  /// Last commanded speed; the prediction takes it as radians per 0.02 s cycle.
  double d_speed;
  /// The Cochlea's slot for the joint's name, looked up under the Cochlea's names of stamp
  /// d_slotStamp (0: not yet).
  int d_slot;
  unsigned d_slotStamp;
  rf<BodyPart> d_child;
  /// Position in the frame of the limb it hangs from.
  Eigen::Vector3d d_anchor1;
  /// Position in the frame of the part it carries.
  Eigen::Vector3d d_anchor2;
};

} // namespace nalt

#endif
