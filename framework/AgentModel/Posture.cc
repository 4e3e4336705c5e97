#include "AgentModel/AgentModel.hh"

#include "AgentModel/BodyWalk.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Localizer/Localizer.hh"

#include <cmath>
#include <stdexcept>

namespace nalt {

namespace {

// The prediction counts commanded speeds per simulation cycle.
double const cycle = 0.02;

/// Rotation by `angle` about `axis` taken as it is (configured axes are unit vectors).
Eigen::Matrix3d axisRotation(Eigen::Vector3d const& a, double angle) {
  double c = std::cos(angle);
  double s = std::sin(angle);
  Eigen::Matrix3d cross;
  cross << 0, -a.z(), a.y(), a.z(), 0, -a.x(), -a.y(), a.x(), 0;
  return c * Eigen::Matrix3d::Identity() + (1 - c) * a * a.transpose() + s * cross;
}

Eigen::Vector3d head3(Eigen::Vector4d const& v) {
  return v.head<3>();
}

/// Radians a perceived angle may lie outside the joint's range (a joint pushed past its stop).
double const s_rangeTolerance = M_PI / 4;

/// Whether a perceived angle can be the joint's: finite and, for a joint with a range, near it.
/// Anything else is taken as not seen.
bool plausible(Joint const& joint, double angle) {
  if (!std::isfinite(angle))
    return false;
  if (joint.d_min == 0 && joint.d_max == 0)
    return true;
  return angle >= joint.d_min - s_rangeTolerance && angle <= joint.d_max + s_rangeTolerance;
}

} // namespace

void AgentModel::update() {
  Cochlea& cochlea = Singleton<Cochlea>::getInstance();
  updatePosture(false, rf<BodyPart>(), true);
  d_footContactLeft = head3(cochlea.getInfo(Cochlea::iFootLeft));
  d_footContactRight = head3(cochlea.getInfo(Cochlea::iFootRight));
  d_footForceLeft = head3(cochlea.getInfo(Cochlea::iFootLeft2));
  d_footForceRight = head3(cochlea.getInfo(Cochlea::iFootRight2));
  d_prevGyro = d_gyro;
  // The server reports degrees per second (divided first: no reading overflows).
  Eigen::Vector3d gyro = head3(cochlea.getInfo(Cochlea::iTorsoGyro));
  for (int i = 0; i < 3; ++i)
    d_gyro(i) = gyro(i) / 180.0 * 3.141592653589793;
  d_acc = head3(cochlea.getInfo(Cochlea::iAcc));
  checkDirectionOfFall();
}

void AgentModel::updatePosture(bool predict, rf<BodyPart> start, bool updateJoints) {
  Cochlea& cochlea = Singleton<Cochlea>::getInstance();
  double now = Singleton<Clock>::getInstance().getTime();
  if (!start)
    start = d_torso;
  if (!start)
    throw std::runtime_error("(AgentModel::updatePosture) The body has not been built.");
  start->d_transform.setIdentity();
  double steps = (now - d_jointCommandTime) / cycle;

  // Breadth first; the queue keeps its memory from call to call. A limb's joints are joints by
  // their type: only the other parts are told apart by their class.
  std::vector<PosturePart>& queue = d_postureQueue;
  queue.clear();
  queue.push_back({start.get(), nullptr});
  for (std::size_t next = 0; next < queue.size(); ++next) {
    BodyPart* part = queue[next].part;
    Joint* joint = queue[next].joint;
    if (!joint) {
      if (part->kind() == BodyPart::Kind::Limb) {
        Limb* limb = static_cast<Limb*>(part);
        for (auto const& limbJoint : limb->d_joints) {
          limbJoint->d_transform = limb->d_transform * Eigen::Translation3d(limbJoint->d_anchor1);
          queue.push_back({limbJoint.get(), limbJoint.get()});
        }
        continue;
      }
      if (part->kind() != BodyPart::Kind::Joint)
        throw std::logic_error("(AgentModel::updatePosture) '" + part->d_name +
                               "' is neither limb nor joint.");
      joint = static_cast<Joint*>(part);
    }
    if (updateJoints) {
      // The name is looked up again only when the Cochlea's names have changed since.
      if (joint->d_slotStamp != cochlea.namesStamp()) {
        joint->d_slot = cochlea.translateInfo(joint->d_name);
        joint->d_slotStamp = cochlea.namesStamp();
      }
      Eigen::Vector4d slot = cochlea.getInfo(static_cast<Cochlea::InfoID>(joint->d_slot));
      double angle = slot(0) / 180 * 3.141592653589793;
      // An angle not seen leaves the estimate as it is.
      if (plausible(*joint, angle)) {
        // A server clock too far from the command time to subtract predicts nothing.
        if (predict && std::isfinite(angle + steps * joint->d_speed))
          angle += steps * joint->d_speed;
        joint->setAngle(angle, 1.0);
      }
      joint->d_rate = slot(1);
      joint->d_torque = slot(2);
    }
    BodyPart* child = joint->d_child.get();
    // The build gives every joint a child; a hand-made tree without one is a programming error.
    if (!child)
      throw std::logic_error("(AgentModel::updatePosture) Joint '" + joint->d_name + "' carries nothing.");
    Eigen::Matrix3d rotation = joint->d_transform.linear() * axisRotation(joint->d_axis, joint->getAngle());
    child->d_transform.linear() = rotation;
    child->d_transform.translation() = joint->d_transform.translation() + rotation * (-joint->d_anchor2);
    queue.push_back({child, nullptr});
  }
}

void AgentModel::updateCOM() {
  Eigen::Vector3d com = Eigen::Vector3d::Zero();
  forEachLimb(d_torso, [&com](Limb& limb) { com += limb.d_relativeWeight * limb.d_transform.translation(); });
  d_COM = com;
}

Eigen::VectorXd AgentModel::getJointAngles() const {
  Eigen::VectorXd angles = Eigen::VectorXd::Zero(Types::NJOINTS);
  for (int i = 0; i < Types::NJOINTS; ++i)
    if (rf<Joint> joint = getJoint(static_cast<Types::Joint>(i)))
      angles(i) = joint->getAngle();
  return angles;
}

Eigen::Vector3d AgentModel::getBodyPartPositionLocal(Types::BodyPart part) const {
  rf<Limb> limb = getLimb(part);
  if (!limb)
    throw std::runtime_error("(AgentModel::getBodyPartPositionLocal) The body has no " + Types::nameOf(part) +
                             ".");
  Eigen::Affine3d local = Singleton<Localizer>::getInstance().getLocalTransformation();
  Eigen::Vector4d p = local.matrix() * limb->d_transform.translation().homogeneous();
  return p.head<3>() / p(3);
}

} // namespace nalt
