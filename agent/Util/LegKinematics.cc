// Analytic inverse kinematics of a leg made of a thigh and a shank, with the lengths and rest angles
// the body configuration gives.
#include "Util/Util.hh"

#include "AgentModel/AgentModel.hh"
#include "Math/Math.hh"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>

namespace vorn {

namespace {

nalt::Joint const& joint(nalt::AgentModel const& model, nalt::Types::Joint id) {
  nalt::rf<nalt::Joint> record = model.getJoint(id);
  if (!record)
    throw std::runtime_error("(Util::jointAnglesForAnklePos) The body has no joint " +
                             nalt::Types::nameOf(id));
  return *record;
}

double clampedAcos(double cosine) {
  return std::acos(std::max(-1.0, std::min(1.0, cosine)));
}

/// Knee up to hip in the thigh's frame, ankle up to knee in the shank's; the body is symmetric, so
/// the left leg's serve both.
void legLinks(nalt::AgentModel const& model, Eigen::Vector3d& thigh, Eigen::Vector3d& shank) {
  thigh = joint(model, nalt::Types::LLEG2).d_anchor2 - joint(model, nalt::Types::LLEG4).d_anchor1;
  shank = joint(model, nalt::Types::LLEG4).d_anchor2 - joint(model, nalt::Types::LLEG5).d_anchor1;
  if (!(thigh.norm() > 0) || !(shank.norm() > 0))
    throw std::runtime_error("(Util::jointAnglesForAnklePos) The body's thigh or shank has no length");
}

} // namespace

Util::LegAngles Util::jointAnglesForAnklePos(Eigen::Vector3d const& ankle, nalt::Types::Side side,
                                             double yawPitch) {
  LegAngles result = LegAngles::Zero();
  // Nothing sound to aim at: the leg stays straight.
  if (!ankle.allFinite() || !std::isfinite(yawPitch))
    return result;

  nalt::AgentModel const& model = nalt::SAgentModel::getInstance();
  nalt::Joint const& hipYawPitch =
      joint(model, side == nalt::Types::LEFT ? nalt::Types::LLEG1 : nalt::Types::RLEG1);
  Eigen::Vector3d thigh, shank;
  legLinks(model, thigh, shank);
  double l1 = thigh.norm();
  double l2 = shank.norm();
  // How far each link leans forward in its own frame with its joint at zero.
  double phi1 = std::atan2(thigh.y(), thigh.z());
  double phi2 = std::atan2(shank.y(), shank.z());

  Eigen::Vector3d v = Eigen::AngleAxisd(-yawPitch, hipYawPitch.d_axis.normalized()) * ankle;
  double reach = l1 + l2;
  double distance = v.norm();
  if (distance > reach) {
    std::cout << "Ankle pos too far!" << std::endl;
    v *= reach / distance;
  }

  // An ankle straight in front of, behind or at the hip leaves the roll open: keep it at zero.
  double roll = v.x() == 0 && v.z() == 0 ? 0.0 : -std::atan2(v.x(), -v.z());
  Eigen::Vector3d w = nalt::Math::makeRotation(Eigen::Vector3d(0, -roll, 0)) * v;
  double d = std::hypot(w.y(), w.z());

  // An ankle at the hip has no direction: the folded leg then hangs straight down.
  double alpha = d > 0 ? std::atan2(w.y(), -w.z()) : 0.0;
  double cosBeta = d > 0 ? (d * d + l1 * l1 - l2 * l2) / (2 * l1 * d) : (l1 >= l2 ? 1.0 : -1.0);
  double cosGamma = (l1 * l1 + l2 * l2 - d * d) / (2 * l1 * l2);
  // Out of reach either way (and at full stretch by rounding) the cosines leave [-1, 1]: clamped, the
  // leg is stretched or folded as far as it goes.
  double beta = clampedAcos(cosBeta);
  double gamma = clampedAcos(cosGamma);

  result(1) = alpha + beta + phi1;
  result(2) = roll;
  // The knee turns the shank against the thigh, so both links' rest leans enter it.
  result(3) = gamma - M_PI - phi1 + phi2;
  return result;
}

double Util::legReach() {
  Eigen::Vector3d thigh, shank;
  legLinks(nalt::SAgentModel::getInstance(), thigh, shank);
  return thigh.norm() + shank.norm();
}

} // namespace vorn
