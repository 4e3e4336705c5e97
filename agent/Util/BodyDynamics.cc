// Body-dynamics quantities from the body model and the foot force sensors.
#include "Util/Util.hh"

#include "AgentModel/AgentModel.hh"
#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Singleton/Singleton.hh"

#include <cmath>
#include <iostream>
#include <stdexcept>

namespace vorn {

namespace {

// Throws when the model lacks the part, so the callers below need no null check.
nalt::Limb const& limb(nalt::AgentModel const& model, nalt::Types::BodyPart part) {
  nalt::rf<nalt::Limb> record = model.getLimb(part);
  if (!record)
    throw std::runtime_error("(Util) The body has no part " + nalt::Types::nameOf(part));
  return *record;
}

// Applied last to the results from the body model: as a whole to points, but only its linear part
// to forces, which a translation must not shift.
Eigen::Affine3d localTransformation() {
  return nalt::Singleton<nalt::Localizer>::getInstance().getLocalTransformation();
}

} // namespace

// Gives 0 when the point is already on the target, and when it lies at the joint's position, where
// the lever vanishes.
double Util::forwardKinematicsGrad(Eigen::Vector3d const& point, Eigen::Vector3d const& target,
                                   nalt::rf<nalt::Joint> joint) {
  Eigen::Vector3d position = joint->d_transform.translation();
  Eigen::Vector3d axis = joint->d_transform * joint->d_axis;
  Eigen::Vector3d lever = point - position;
  return -((target - point).dot(lever.cross(axis)));
}

// Averages the two contact points, weighted by the size of each foot's force, after carrying them
// out of their foot's frame. Forces of 30 on the left and 10 on the right put the result three
// quarters of the way towards the left contact.
Eigen::Vector3d Util::getCOP() {
  nalt::AgentModel const& model = nalt::SAgentModel::getInstance();
  Eigen::Vector3d left = limb(model, nalt::Types::LFOOT).d_transform * model.getFootContactLeft();
  Eigen::Vector3d right = limb(model, nalt::Types::RFOOT).d_transform * model.getFootContactRight();
  double nL = model.getFootForceLeft().norm();
  double nR = model.getFootForceRight().norm();
  Eigen::Vector3d p = Eigen::Vector3d::Zero();
  // Without force on either foot the division would give not-a-number; p stays zero instead, and
  // the result is the local transformation's translation.
  if (nL + nR != 0)
    p = (left * nL + right * nR) / (nL + nR);
  return localTransformation() * p;
}

// Rotates each foot's force out of that foot's frame before adding them. The sum printed on the
// way is of the unrotated readings, so it can differ from the returned vector.
Eigen::Vector3d Util::getGRF() {
  nalt::AgentModel const& model = nalt::SAgentModel::getInstance();
  Eigen::Vector3d const& fl = model.getFootForceLeft();
  Eigen::Vector3d const& fr = model.getFootForceRight();
  std::cout << "fl: " << fl << std::endl;
  std::cout << "fr: " << fr << std::endl;
  std::cout << "sum: " << Eigen::Vector3d(fl + fr) << std::endl;
  Eigen::Vector3d g = limb(model, nalt::Types::LFOOT).d_transform.linear() * fl +
                      limb(model, nalt::Types::RFOOT).d_transform.linear() * fr;
  return localTransformation().linear() * g;
}

// Follows the line through the centre of mass along the ground reaction force to the horizontal
// plane at the mean height of the feet. With the centre at (0, 0, 0.4), a force of (10, 0, 40) and
// feet at height 0, the point is (-0.1, 0, 0).
Eigen::Vector3d Util::getZRAM() {
  nalt::AgentModel const& model = nalt::SAgentModel::getInstance();
  Eigen::Affine3d const L = localTransformation();
  Eigen::Vector3d c = L * model.getCOM();
  Eigen::Vector3d g = getGRF();
  Eigen::Vector3d feetCentre = 0.5 * (L * limb(model, nalt::Types::LFOOT).d_transform.translation() +
                                      L * limb(model, nalt::Types::RFOOT).d_transform.translation());
  std::cout << "feetCenter: " << feetCentre.transpose() << std::endl;
  // A force without a vertical part runs parallel to the plane and never crosses it, so a zero
  // vector stands for no result.
  if (g.z() == 0)
    return Eigen::Vector3d::Zero();
  Eigen::Vector3d z = nalt::Math::intersectVectorPlane(c, g, Eigen::Vector4d(0, 0, 1, -feetCentre.z()));
  // A small vertical force can put the crossing far away; such a point is reported to the debugger
  // and still returned unchanged.
  if (z.norm() > 10) {
    nalt::Debugger& debugger = nalt::SDebugger::getInstance();
    debugger.debug("boom!");
    debugger.debug("\n");
    debugger << g;
    debugger.debug("\n");
    debugger << z;
    debugger.debug("\n");
  }
  return z;
}

} // namespace vorn
