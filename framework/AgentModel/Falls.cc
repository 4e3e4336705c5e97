/*
 * Judges the player's attitude from the torso rotation, mostly by how far a torso axis points up
 * in the field frame. AgentModel::update refreshes foot forces and gyro before asking for the
 * direction of fall.
 */
#include "AgentModel/AgentModel.hh"

#include "Localizer/Localizer.hh"

#include <cmath>

namespace nalt {

namespace {

/// The torso's rotation in the field frame: column c is torso axis c (x right, y forward, z up).
Eigen::Matrix3d torsoRotation() {
  return Singleton<Localizer>::getInstance().getGlobalTransformation().linear();
}

} // namespace

void AgentModel::checkDirectionOfFall() {
  Eigen::Matrix3d R = torsoRotation();
  // The gyro limit is 60 degrees per second in radians, applied to the sum of both rates.
  bool falling = static_cast<float>(d_footForceLeft.z()) < 2.0 &&
                 static_cast<float>(d_footForceRight.z()) < 2.0 &&
                 static_cast<float>(std::abs(d_gyro.x()) + std::abs(d_gyro.y())) > 1.0471975511965976 &&
                 R(2, 2) < 0.85 && R(1, 2) < 0.9;
  if (!falling)
    d_directionOfFall = 0;
  else if (std::abs(R(1, 2)) > std::abs(R(0, 2)))
    d_directionOfFall = R(1, 2) < 0 ? 1 : 2;
  else
    d_directionOfFall = R(0, 2) > 0 ? 4 : 3;
}

// Passing false asks the opposite question: at 45 degrees of tilt, 0.71 is below 0.8, so true
// gives true and false gives false.
bool AgentModel::isDown(bool b) const {
  return torsoRotation()(2, 2) < 0.8 ? b : !b;
}

bool AgentModel::onMyBelly() const {
  return torsoRotation()(2, 1) < -0.9;
}

bool AgentModel::onMyBack() const {
  return torsoRotation()(2, 1) > 0.9;
}

bool AgentModel::onMySide() const {
  return std::abs(torsoRotation()(2, 0)) > 0.9;
}

bool AgentModel::onMyFeet() const {
  return torsoRotation()(2, 2) > 0.9 && (d_footForceLeft.z() > 0 || d_footForceRight.z() > 0);
}

} // namespace nalt
