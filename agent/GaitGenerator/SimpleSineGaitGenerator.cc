/*
 * Turns elapsed time into joint targets. Each generate call advances a ramp and a phase by the
 * clock step, derives lift, stride and sway from them, and passes the angles to setOutputs. Ramp
 * and phase carry over between calls, so a new target changes the direction without restarting the
 * gait.
 */
#include "GaitGenerator/SimpleSineGaitGenerator.hh"

#include "Clock/Clock.hh"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vorn {

using nalt::Types;

SimpleSineGaitGenerator::SimpleSineGaitGenerator(std::string const& id)
    : GaitGenerator(id), d_ramp(0), d_phase(0) {
  d_period = getConfParam("/period", 0.5);
  d_upAmp = getConfParam("/upamp", 10.0) / 180.0 * M_PI;
  d_forwardAmp = getConfParam("/forwardamp", 10.0) / 180.0 * M_PI;
  d_sideAmp = getConfParam("/sideamp", 5.0) / 180.0 * M_PI;
  // Written as a negation so that NaN is refused too; generate divides by the period.
  if (!(d_period > 0))
    throw std::runtime_error("(SimpleSineGenerator) /conf/gaitgenerator[@id='" + d_id +
                             "']/period must be above 0");
}

SimpleSineGaitGenerator::~SimpleSineGaitGenerator() = default;

void SimpleSineGaitGenerator::generate(GaitParams const* params) {
  // The way to go; without one (a stand request, a zero or broken target) the feet step on the spot.
  Eigen::Vector3d v = Eigen::Vector3d::Zero();
  if (params && params->params.size() >= 3 && params->params.head<3>().allFinite())
    v = params->params.head<3>();
  double n = v.norm();
  double dt = clockStep();
  double t = nalt::SClock::getInstance().getTime();

  d_ramp = std::clamp(d_ramp + dt, 0.0, 1.0);
  d_phase = std::fmod(d_phase + dt * 2 * M_PI / d_period, 2 * M_PI);

  JointValues current = currentJointAngles();
  JointValues angles = current;
  angles(Types::LARM1) = angles(Types::RARM1) = -M_PI / 2;

  double u = d_ramp * d_upAmp;
  // Adding 1 keeps the lift between 0 and 2u, the legs half a cycle apart: with u at 10 degrees,
  // phase π/2 gives a = 20 and b = 0.
  double a = (1 + std::sin(d_phase)) * u;
  double b = (1 + std::sin(M_PI + d_phase)) * u;
  double f = n > 0 ? d_ramp * d_forwardAmp * (v.y() / n) : 0.0;
  double w = std::sin(d_phase - M_PI / 2) * f;
  double q = std::sin(M_PI / 2 + d_phase) * f;
  double s = n > 0 ? d_ramp * d_sideAmp * (v.x() / n) : 0.0;
  double sway = (std::sin(M_PI / 2 + d_phase) + 1) * s;

  // Hip, knee and ankle pitch add up to zero (a + w - 2a + a - w), so lift and stride leave the
  // foot's pitch level with the torso's.
  angles(Types::LLEG2) = a + w;
  angles(Types::LLEG4) = -2 * a;
  angles(Types::LLEG5) = a - w;
  angles(Types::LLEG3) = sway;
  angles(Types::LLEG6) = -sway;
  angles(Types::RLEG2) = b + q;
  angles(Types::RLEG4) = -2 * b;
  angles(Types::RLEG5) = b - q;
  angles(Types::RLEG3) = -sway;
  angles(Types::RLEG6) = sway;

  setOutputs(angles, current, 1.0);
  d_lastTime = t;
}

} // namespace vorn
