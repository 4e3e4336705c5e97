/*
 * Checks that gait requests are complete and gives gaits their shared steps: reading the joint
 * angles, limiting the clock step and turning target angles into outputs. d_lastTime starts at 0,
 * and setOutputs leaves it alone, so a derived gait must set it itself.
 */
#include "GaitGenerator/GaitGenerator.hh"

#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vorn {

bool GaitParams::isComplete() const {
  Eigen::Index needed;
  switch (type) {
  case WALK:
  case DRIBBLE:
    needed = 6;
    break;
  case KICK:
    needed = 3;
    break;
  case STAND:
    return true;
  default:
    return false;
  }
  // The size is tested first because head(needed) requires that many numbers: a walk with only 3
  // stops here.
  return params.size() >= needed && params.head(needed).allFinite();
}

GaitGenerator::GaitGenerator(std::string const& id)
    : d_id(id), d_jointVelocities(JointValues::Zero()), d_lastTime(0) {
  // XPath has no escape inside a quoted text.
  if (d_id.find('\'') != std::string::npos)
    throw std::runtime_error("(GaitGenerator) Apostrophe in gait generator id " + d_id + "!");
}

GaitGenerator::~GaitGenerator() = default;

GaitGenerator::JointValues GaitGenerator::currentJointAngles() {
  JointValues angles = JointValues::Zero();
  for (auto const& entry : nalt::SAgentModel::getInstance().getJointMap())
    if (entry.first >= 0 && entry.first < nalt::Types::NJOINTS && entry.second)
      angles(entry.first) = entry.second->getAngle();
  return angles;
}

double GaitGenerator::clockStep() {
  double dt = nalt::SClock::getInstance().getDt();
  // Negated so that a NaN step gives 0 too.
  if (!(dt > 0))
    return 0;
  return std::min(dt, s_maxStep);
}

void GaitGenerator::setOutputs(JointValues const& targets, JointValues const& current, double gain) {
  for (int j = 0; j < nalt::Types::NJOINTS; ++j) {
    double output = gain * (targets(j) - current(j));
    d_jointVelocities(j) = std::isfinite(output) ? output : 0.0;
  }
}

} // namespace vorn
