// Steps, the foot locus and the joint angles of the walking gait; the walk, dribble and stand
// requests.
#include "GaitGenerator/IKLocusGaitGenerator.hh"

#include "Util/Util.hh"

#include <algorithm>
#include <cmath>

namespace vorn {

using nalt::Types;

void IKLocusGaitGenerator::walk(GaitParams const* params) {
  Eigen::Vector3d target = params->params.head<3>();
  Eigen::Vector3d face = params->params.segment<3>(3);
  double d = target.norm();
  updateSpeed();
  d_speed = std::min((d - d_stopDistance) / (d_slowDownDistance - d_stopDistance), d_speed);
  if (d_speed <= 0) {
    // A robot still striding out runs on past its target and comes back rather than standing
    // from a long step.
    if (!(d_stepShrink > 0 && d_forward > d_stepShrink)) {
      stand();
      return;
    }
    d_speed = 0;
  }
  walkToward(Util::normalizedOr(target, Util::normalizedOr(d_step.direction)), face, true);
}

void IKLocusGaitGenerator::dribble(GaitParams const* params) {
  Eigen::Vector3d target = params->params.head<3>();
  Eigen::Vector3d face = params->params.segment<3>(3);
  updateSpeed();
  // A target at the agent gives no way to go: keep pushing the way it went.
  walkToward(Util::normalizedOr(target, Util::normalizedOr(d_step.direction)), face);
}

void IKLocusGaitGenerator::walkToward(Eigen::Vector3d const& dir, Eigen::Vector3d const& face,
                                      bool spreadStop) {
  int previous = d_halfCycle;
  double const lastForward = d_forward;
  d_spreadStop = spreadStop && d_stepShrink > 0;
  updatePhase();
  d_halfCycle = d_phase < M_PI ? 0 : 1;
  if (d_halfCycle != previous) {
    determineNextStep(dir, face);
    if (spreadStop)
      limitShrink(lastForward);
    determineSwingFootEnd();
  }
  setOutputs(doStep(), currentJointAngles(), 1.0);
}

void IKLocusGaitGenerator::stand() {
  d_leftAnkle = d_rightAnkle = neutral();
  setOutputs(d_standAngles, currentJointAngles(), 0.1);
  d_phase = 2 * M_PI;
  d_step.leftEnd = d_step.rightEnd = neutral();
  d_forward = 0;
  d_spreadStop = false;
}

void IKLocusGaitGenerator::limitShrink(double lastForward) {
  // A step cut short at once under a robot moving at full speed tipped it onto its front: the speed
  // may fall by at most "/stepshrink" of the last step's forward part.
  double const least = lastForward - d_stepShrink;
  if (!(d_stepShrink > 0) || d_speed >= least)
    return;
  d_speed = std::min(least, 1.0);
  sizeStep();
}

void IKLocusGaitGenerator::sizeStep() {
  d_step.height = d_speed * d_ellipseHeight;
  d_step.side = d_sideWidth * d_speed * d_step.direction.x();
  d_step.length = d_ellipseLength * d_speed * d_step.direction.y();
  if (d_step.length < 0)
    d_step.length *= d_backwardShare;
  d_forward = d_speed * d_step.direction.y();
}

void IKLocusGaitGenerator::determineNextStep(Eigen::Vector3d const& dir, Eigen::Vector3d const& face) {
  determineNextStep(dir, face, d_directionGain);
}

void IKLocusGaitGenerator::determineNextStep(Eigen::Vector3d const& dir, Eigen::Vector3d const& face,
                                             double directionGain) {
  d_step.direction = directionGain * dir + (1 - directionGain) * d_step.direction;
  d_step.faceDir = face;
  double const off = std::atan2(face.x(), face.y());
  double sign = face.x() < 0 ? -1.0 : 1.0;
  // Straight behind, the side flips with every glimpse: the robot turned one way and then the other
  // and tipped over. It keeps turning the way it went.
  if (std::abs(off) > M_PI - d_keepSide && d_step.turn != 0)
    sign = d_step.turn < 0 ? -1.0 : 1.0;
  double const wanted = std::min(std::abs(off) * d_turnGain, d_maxTurnAngle);
  // Long steps while turning hard, or backwards, tipped players over: a robot far off its facing
  // slows down and turns on the spot first, the walk ramping up again once it faces the way. Turns
  // up to half the most, the corrections of a straight walk, cost nothing (slowing them took the
  // straight walk below its speed).
  if (d_maxTurnAngle > 0) {
    double const share = std::max(0.0, 2 * wanted / d_maxTurnAngle - 1);
    d_speed = std::min(d_speed, 1 - d_turnSlowdown * share * share);
  }
  // Turning hard in the step after a fast one tipped robots over, the body still carried along: the
  // turn grows only as the steps have actually slowed down.
  double const slow = 1 - d_turnSlowdown;
  double const fast = slow < 1 ? std::clamp((d_forward - slow) / (1 - slow), 0.0, 1.0) : 0.0;
  double const most = d_maxTurnAngle - (d_maxTurnAngle - d_turnAtSpeed) * fast;
  d_step.turn = sign * std::min(wanted, most);
  sizeStep();
  d_step.zBase = d_offsetZ;
  d_step.leftStart = d_step.leftEnd;
  d_step.rightStart = d_step.rightEnd;
  // A large configured turn would take the sine past the axis's reach.
  double s = std::clamp(std::sin(d_step.turn) / d_leftAxisZ, -1.0, 1.0);
  d_step.hipYawPitch = -std::abs(std::asin(s));
}

void IKLocusGaitGenerator::determineSwingFootEnd() {
  double side = d_step.side;
  double length = d_step.length;
  // The swing foot ends half a step ahead, the support foot half a step behind. Sideways, only the
  // half cycle whose swing foot leads steps: the left foot to the left (side below 0), the right to
  // the right; the support foot pushes the body the other half.
  if (d_halfCycle == 0) {
    d_step.leftEnd = Eigen::Vector3d(side < 0 ? side / 2 : 0, d_offsetY + length / 2, d_offsetZ);
    d_step.rightEnd = Eigen::Vector3d(side < 0 ? -side / 2 : 0, d_offsetY - length / 2, d_offsetZ);
  } else {
    d_step.leftEnd = Eigen::Vector3d(side > 0 ? -side / 2 : 0, d_offsetY - length / 2, d_offsetZ);
    d_step.rightEnd = Eigen::Vector3d(side > 0 ? side / 2 : 0, d_offsetY + length / 2, d_offsetZ);
  }
}

GaitGenerator::JointValues IKLocusGaitGenerator::doStep() {
  bool leftSwings = d_halfCycle == 0;
  Eigen::Vector3d& swing = leftSwings ? d_leftAnkle : d_rightAnkle;
  Eigen::Vector3d& support = leftSwings ? d_rightAnkle : d_leftAnkle;
  Eigen::Vector3d const& swingStart = leftSwings ? d_step.leftStart : d_step.rightStart;
  Eigen::Vector3d const& swingEnd = leftSwings ? d_step.leftEnd : d_step.rightEnd;
  Eigen::Vector3d const& supportStart = leftSwings ? d_step.rightStart : d_step.leftStart;
  Eigen::Vector3d const& supportEnd = leftSwings ? d_step.rightEnd : d_step.leftEnd;
  Eigen::Vector3d q = supportEnd - supportStart;

  double f = std::fmod(d_phase, M_PI) / M_PI;
  double e = d_doubleSupportRatio;
  // The hip turns the swing foot in the half cycle whose swing foot leads the turn, and turns back
  // in the other.
  bool turnsOut = (leftSwings && d_step.turn > 0) || (!leftSwings && d_step.turn < 0);
  double h;
  support = supportStart + q * f;
  if (f < e) {
    // Both feet on the ground: the body moves over them.
    swing = swingStart + q * f;
    h = turnsOut ? d_step.hipYawPitch : 0;
  } else {
    double l = (f - e) / (1 - e);
    Eigen::Vector3d from = swingStart + q * e;
    swing.head<2>() = swingEnd.head<2>() * l + from.head<2>() * (1 - l);
    swing.z() = std::sin(l * M_PI) * d_step.height + d_step.zBase;
    h = turnsOut ? d_step.hipYawPitch * (1 - l) : d_step.hipYawPitch * l;
  }

  JointValues angles = currentJointAngles();
  Util::LegAngles left = Util::jointAnglesForAnklePos(d_leftAnkle, Types::LEFT, h);
  Util::LegAngles right = Util::jointAnglesForAnklePos(d_rightAnkle, Types::RIGHT, h);
  left(0) = right(0) = h;
  fillJointAngles(angles, left, right);
  // The torso leans into the walk, the more the faster it goes forward; while a stop is spread
  // over steps, as far as the step being made carries it (not the slower speed already asked for).
  double forward = d_speed * d_step.direction.y();
  if (d_spreadStop)
    forward = std::max(forward, d_forward);
  double lean = d_leanFix + forward * d_leanVel;
  angles(Types::LLEG2) += lean;
  angles(Types::RLEG2) += lean;
  angles(Types::LARM1) = angles(Types::RARM1) = -M_PI / 2;
  return angles;
}

void IKLocusGaitGenerator::fillJointAngles(JointValues& angles, Eigen::Matrix<double, 6, 1> const& left,
                                           Eigen::Matrix<double, 6, 1> const& right) const {
  angles.segment<4>(Types::LLEG1) = left.head<4>();
  angles.segment<4>(Types::RLEG1) = right.head<4>();
  // Level feet: the ankle undoes the hip's pitch and the knee, and the hip's roll.
  angles(Types::LLEG5) = -(angles(Types::LLEG2) + angles(Types::LLEG4));
  angles(Types::RLEG5) = -(angles(Types::RLEG2) + angles(Types::RLEG4));
  angles(Types::LLEG6) = -angles(Types::LLEG3);
  angles(Types::RLEG6) = -angles(Types::RLEG3);

  // The yaw-pitch axis is tilted: turning about it also pitches and rolls the foot.
  double t = left(0);
  double s = std::sin(t);
  double k = 1 - std::cos(t);
  double ax = d_leftAxisX, az = d_leftAxisZ;
  double bx = d_rightAxisX, bz = d_rightAxisZ;
  angles(Types::LLEG5) -= std::atan2(s * ax, 1 - (ax * ax + az * az) * k);
  angles(Types::LLEG6) -= std::atan2(-ax * az * k, 1 - az * az * k);
  angles(Types::RLEG5) -= std::atan2(s * bx, 1 - (bx * bx + bz * bz) * k);
  angles(Types::RLEG6) -= std::atan2(-bx * bz * k, 1 - bz * bz * k);
}

} // namespace vorn
