/*
 * Gives body parts their neutral starting values; each subclass passes its Kind to the base
 * constructor, which fixes it for the object's lifetime.
 */
#include "BodyPart/BodyPart.hh"

namespace nalt {

BodyPart::BodyPart() : BodyPart(Kind::Other) {}

BodyPart::BodyPart(Kind kind) : d_transform(Eigen::Affine3d::Identity()), d_kind(kind) {}

Limb::Limb()
    : BodyPart(Kind::Limb), d_weight(0), d_relativeWeight(0), d_size(Eigen::Vector3d::Zero()),
      d_id(static_cast<Types::BodyPart>(0)) {}

Joint::Joint()
    : BodyPart(Kind::Joint), d_axis(Eigen::Vector3d::Zero()), d_id(static_cast<Types::Joint>(0)),
      d_type(static_cast<Types::JointType>(0)), d_ujIndex(0), d_min(0), d_max(0),
      d_angle(new NormalDistribution(1)), d_rate(0), d_torque(0), d_speed(0), d_slot(0), d_slotStamp(0),
      d_anchor1(Eigen::Vector3d::Zero()), d_anchor2(Eigen::Vector3d::Zero()) {
  // Starts the estimate at angle 0 with variance 0; d_angle must already be allocated here,
  // because setAngle writes through it.
  setAngle(0, 0);
}

void Joint::setAngle(double angle, double variance) {
  d_angle->set(Eigen::Matrix<double, 1, 1>(angle), Eigen::Matrix<double, 1, 1>(variance));
}

} // namespace nalt
