/*
 * Writes configurations for gait tests and closes the loop around a gait generator. cycle moves
 * the clock on, the test calls generate, and follow adds the outputs to the joint angles and
 * updates the posture, from which ankle then reads.
 */
#include "support/GaitScene.hh"

#include "Clock/Clock.hh"
#include "GaitGenerator/IKLocusGaitGenerator.hh"
#include "support/ConfText.hh"

#include <cmath>

namespace testsupport {

std::string GaitScene::gait(std::string const& type, std::string const& parameters) {
  return "<gaitgenerator type=\"" + type + "\" id=\"g\">" + parameters + "</gaitgenerator>";
}

namespace {

// Splits at the first blank, so "0 1" gives x 0 and y 1. Without a blank both attributes get the
// whole text, because npos + 1 wraps round to 0.
std::string vector(std::string const& name, std::string const& xy) {
  std::size_t blank = xy.find(' ');
  return "<" + name + " x=\"" + xy.substr(0, blank) + "\" y=\"" + xy.substr(blank + 1) + "\"/>";
}

} // namespace

std::string GaitScene::kick(std::string const& id, std::string const& swingFoot, std::string const& kickDir,
                            std::string const& requiredPos, std::string const& boxMin,
                            std::string const& boxMax, std::string const& more) {
  return "<kick id=\"" + id + "\"><swingfoot>" + swingFoot + "</swingfoot>" + vector("kickdir", kickDir) +
         vector("requiredpos", requiredPos) + vector("stancefootmin", boxMin) +
         vector("stancefootmax", boxMax) + more + "</kick>";
}

std::string GaitScene::defaultKicks() {
  return "<kicks>" + kick("right", "right", "0 1", "-0.055 -0.15", "-1 -1", "1 1") +
         kick("left", "left", "0 1", "0.055 -0.15", "-1 -1", "1 1") + "</kicks>";
}

GaitScene::GaitScene(std::string const& gaitElement, std::string const& kicks, std::string const& more) {
  configure(gaitElement, kicks, more);
  // Also updates the posture, so ankle has a computed pose to read before the first cycle.
  setJoints(vorn::GaitGenerator::JointValues::Zero());
  time(d_now);
}

void GaitScene::configure(std::string const& gaitElement, std::string const& kicks, std::string const& more) {
  useConf("<conf>" + gaitElement + kicks + more + "</conf>");
}

void GaitScene::cycle(double dt) {
  d_now += dt;
  time(d_now);
  // The clock's own reading of the message's time.
  d_now = nalt::SClock::getInstance().getTime();
}

bool GaitScene::untilPlanned(vorn::IKLocusGaitGenerator& gait, vorn::GaitParams const& request,
                             int halfCycle) {
  // Sixty cycles of the default 0.02 s give the gait 1.2 s of clock time.
  for (int i = 0; i < 60; ++i) {
    int before = gait.getHalfCycle();
    cycle();
    gait.generate(&request);
    // The half cycle has to change in this very call: a gait that is already in the wanted one on
    // entry does not count as having planned it.
    if (gait.getHalfCycle() != before && gait.getHalfCycle() == halfCycle)
      return true;
  }
  return false;
}

void GaitScene::follow(vorn::GaitGenerator const& gait) {
  // The outputs are added without a factor dt, so each one acts as the angle change of a whole
  // cycle.
  setJoints(joints() + gait.getJointVelocities());
}

void GaitScene::setJoints(vorn::GaitGenerator::JointValues const& angles) {
  // Joints that the body lacks are skipped here and read as 0 in joints().
  for (int j = 0; j < nalt::Types::NJOINTS; ++j)
    if (nalt::rf<nalt::Joint> joint = model().getJoint(static_cast<nalt::Types::Joint>(j)))
      joint->setAngle(angles(j), 0.01);
  model().updatePosture(false, nalt::rf<nalt::BodyPart>(), false);
}

vorn::GaitGenerator::JointValues GaitScene::joints() const {
  vorn::GaitGenerator::JointValues angles = vorn::GaitGenerator::JointValues::Zero();
  for (int j = 0; j < nalt::Types::NJOINTS; ++j)
    if (nalt::rf<nalt::Joint> joint = model().getJoint(static_cast<nalt::Types::Joint>(j)))
      angles(j) = joint->getAngle();
  return angles;
}

Eigen::Vector3d GaitScene::ankle(nalt::Types::Side side) const {
  nalt::Types::Joint hip = side == nalt::Types::LEFT ? nalt::Types::LLEG1 : nalt::Types::RLEG1;
  nalt::Types::Joint ankle = side == nalt::Types::LEFT ? nalt::Types::LLEG5 : nalt::Types::RLEG5;
  return model().getJoint(ankle)->d_transform.translation() -
         model().getJoint(hip)->d_transform.translation();
}

void GaitScene::ballLocal(double x, double y) {
  // A ball 0.1 to the right and 0.5 ahead goes to the field point (0.5, -0.1).
  ball(y, -x);
}

} // namespace testsupport
