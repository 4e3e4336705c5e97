// The walking gait's parameters, its phase and speed, and the per-cycle dispatch.
#include "GaitGenerator/IKLocusGaitGenerator.hh"

#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Util/Util.hh"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vorn {

namespace {

double radians(double degrees) {
  return degrees / 180.0 * M_PI;
}

} // namespace

IKLocusGaitGenerator::IKLocusGaitGenerator(std::string const& id)
    : GaitGenerator(id), d_phase(0), d_speed(0), d_halfCycle(0), d_standAngles(JointValues::Zero()) {
  // Parameters come first: readBody and resetGait build the neutral ankle position from d_offsetY
  // and d_offsetZ.
  readParameters();
  readBody();
  readKicks();
  resetGait();
}

IKLocusGaitGenerator::~IKLocusGaitGenerator() = default;

void IKLocusGaitGenerator::readParameters() {
  d_ellipseHeight = getConfParam("/ellipseheight", 0.02);
  d_ellipseLength = getConfParam("/ellipselength", 0.06);
  d_sideWidth = getConfParam("/sidewidth", 0.04);
  d_offsetY = getConfParam("/offsety", -0.01);
  d_offsetZ = getConfParam("/offsetz", -0.2);
  d_period = getConfParam("/period", 0.4);
  d_doubleSupportRatio = getConfParam("/doublesupportratio", 0.5);
  d_maxTurnAngle = radians(getConfParam("/maxturnangle", 20.0));
  d_leanFix = radians(getConfParam("/leanfix", 10.0));
  d_leanVel = radians(getConfParam("/leanvel", 10.0));
  d_directionGain = getConfParam("/directiongain", 0.2);
  d_turnGain = getConfParam("/turngain", 0.2);
  d_startupTime = getConfParam("/startuptime", 1.0);
  d_slowDownDistance = getConfParam("/slowdowndistance", 0.3);
  d_stopDistance = getConfParam("/stopdistance", 0.1);
  d_turnSlowdown = getConfParam("/turnslowdown", 0.0);
  d_backwardShare = getConfParam("/backwardshare", 1.0);
  d_stepShrink = getConfParam("/stepshrink", 0.0);
  // Defaults to the largest turn, so without a value of its own this limit does not fall with
  // speed.
  d_turnAtSpeed = radians(getConfParam("/turnatspeed", getConfParam("/maxturnangle", 20.0)));
  d_keepSide = radians(getConfParam("/keepside", 0.0));

  // The checks below are negated conditions so that a NaN, which fails such comparisons, is
  // refused too.
  std::string where = "(IKLocusGenerator) /conf/gaitgenerator[@id='" + d_id + "']";
  // Both divide the clock's step.
  if (!(d_period > 0))
    throw std::runtime_error(where + "/period must be above 0");
  if (!(d_startupTime > 0))
    throw std::runtime_error(where + "/startuptime must be above 0");
  // The single-support share 1 - ratio divides the phase inside a half cycle.
  if (!(d_doubleSupportRatio >= 0 && d_doubleSupportRatio <= 1))
    throw std::runtime_error(where + "/doublesupportratio must be between 0 and 1");
  // Their difference divides the distance left.
  if (!(d_stopDistance >= 0 && d_slowDownDistance > d_stopDistance && d_slowDownDistance < 100))
    throw std::runtime_error(where + "/slowdowndistance must be above /stopdistance, and that not below 0");
  // Shares of the speed and of the step: outside [0, 1] a turn or a backward step would speed up
  // or reverse the walk.
  if (!(d_turnSlowdown >= 0 && d_turnSlowdown <= 1))
    throw std::runtime_error(where + "/turnslowdown must be between 0 and 1");
  if (!(d_backwardShare >= 0 && d_backwardShare <= 1))
    throw std::runtime_error(where + "/backwardshare must be between 0 and 1");
  if (!(d_stepShrink >= 0 && d_stepShrink <= 1))
    throw std::runtime_error(where + "/stepshrink must be between 0 and 1");
  // This also refuses a negative /maxturnangle, since no value is both at least 0 and at most a
  // negative number.
  if (!(d_turnAtSpeed >= 0 && d_turnAtSpeed <= d_maxTurnAngle))
    throw std::runtime_error(where + "/turnatspeed must be between 0 and /maxturnangle");
  if (!(d_keepSide >= 0 && d_keepSide <= M_PI))
    throw std::runtime_error(where + "/keepside must be between 0 and 180");
}

// Takes the hip axes and the standing pose from the body model, which must therefore hold its
// joints before a generator is built.
void IKLocusGaitGenerator::readBody() {
  nalt::AgentModel const& model = nalt::SAgentModel::getInstance();
  nalt::rf<nalt::Joint> left = model.getJoint(nalt::Types::LLEG1);
  nalt::rf<nalt::Joint> right = model.getJoint(nalt::Types::RLEG1);
  if (!left || !right)
    throw std::runtime_error("(IKLocusGenerator) The body has no hip yaw-pitch joints LLEG1 and RLEG1");
  // The turn's hip angle divides by the axis's z: an upright-free axis cannot turn the foot.
  if (!(left->d_axis.z() != 0) || !left->d_axis.allFinite() || !right->d_axis.allFinite())
    throw std::runtime_error("(IKLocusGenerator) The axis of joint LLEG1 has no z component");
  d_leftAxisX = left->d_axis.x();
  d_leftAxisZ = left->d_axis.z();
  d_rightAxisX = right->d_axis.x();
  d_rightAxisZ = right->d_axis.z();

  // The stance never changes: both ankles at the neutral position, the feet level.
  Util::LegAngles l = Util::jointAnglesForAnklePos(neutral(), nalt::Types::LEFT, 0);
  Util::LegAngles r = Util::jointAnglesForAnklePos(neutral(), nalt::Types::RIGHT, 0);
  d_standAngles.setZero();
  // Four angles of each leg come from the inverse kinematics, the fifth is derived below, and
  // joints not written here stay 0.
  d_standAngles.segment<4>(nalt::Types::LLEG1) = l.head<4>();
  d_standAngles.segment<4>(nalt::Types::RLEG1) = r.head<4>();
  d_standAngles(nalt::Types::LARM1) = d_standAngles(nalt::Types::RARM1) = -M_PI / 2;
  // The fifth angle cancels the sum of the other two, which keeps the foot level: 30 and -60
  // degrees give 30.
  d_standAngles(nalt::Types::LLEG5) =
      -(d_standAngles(nalt::Types::LLEG2) + d_standAngles(nalt::Types::LLEG4));
  d_standAngles(nalt::Types::RLEG5) =
      -(d_standAngles(nalt::Types::RLEG2) + d_standAngles(nalt::Types::RLEG4));
}

void IKLocusGaitGenerator::generate(GaitParams const* params) {
  double t = nalt::SClock::getInstance().getTime();
  // Must be tested before d_lastTime is overwritten. Calls 0.02 s apart carry the gait on; a gap
  // of 0.06 s restarts it from standing instead of resuming mid-step with an old phase and speed.
  if (t - d_lastTime > s_maxStep)
    resetGait();
  // Set for standing and incomplete requests too, because outputs are sent only in a cycle whose
  // time matches.
  d_lastTime = t;
  d_request = params ? *params : GaitParams::stand();

  // An unknown type counts as incomplete, so the default case below serves stand requests.
  if (!params || !params->isComplete()) {
    stand();
    return;
  }
  switch (params->type) {
  case GaitParams::WALK:
    walk(params);
    break;
  case GaitParams::DRIBBLE:
    dribble(params);
    break;
  case GaitParams::KICK:
    kick(params);
    break;
  default:
    stand();
    break;
  }
}

// d_halfCycle and d_approachKick survive the reset. If the half cycle was 0, phase 0 is no change
// of half cycle, so the neutral step set here stays in force until the phase reaches pi.
void IKLocusGaitGenerator::resetGait() {
  d_phase = 0;
  d_speed = 0;
  d_step.height = d_step.side = d_step.length = 0;
  d_forward = 0;
  d_step.turn = d_step.hipYawPitch = 0;
  d_step.direction = d_step.faceDir = Eigen::Vector3d(0, 1, 0);
  // Standing still: the feet start where they end, at the neutral position.
  d_step.zBase = d_offsetZ;
  d_step.leftStart = d_step.leftEnd = d_step.rightStart = d_step.rightEnd = neutral();
  d_leftAnkle = d_rightAnkle = neutral();
  d_jointVelocities.setZero();
}

double IKLocusGaitGenerator::updatePhase() {
  // With a period of 0.4 s, a 0.02 s clock step adds 0.1 pi, so a gait cycle takes 20 calls. The
  // wrap also lets walking start from the 2 pi held while standing: the next call gives about 0.1
  // pi, a left swing.
  d_phase = std::fmod(d_phase + clockStep() * 2 * M_PI / d_period, 2 * M_PI);
  return d_phase;
}

void IKLocusGaitGenerator::updateSpeed() {
  // With a start-up time of 1 s, each 0.02 s step adds 0.02, so full speed takes 50 cycles from
  // rest. The lower clamp brings a speed left below 0 by a stop back to at least 0.
  d_speed = std::clamp(d_speed + clockStep() / d_startupTime, 0.0, 1.0);
}

} // namespace vorn
