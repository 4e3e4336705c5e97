#ifndef TESTS_SUPPORT_SCENE_HH
#define TESTS_SUPPORT_SCENE_HH

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

/// Torso orientation (torso frame x right, y forward, z up, to the field frame) of a robot standing
/// upright and facing along the field angle heading (radians, 0 = +x, counter-clockwise).
Eigen::Matrix3d standingFacing(double heading);

/// A field-frame point of one team given in the server's absolute frame: the right team's frame is
/// turned half round.
Eigen::Vector3d serverPoint(Eigen::Vector3d const& teamPoint, bool rightSide);
/// The same for a torso orientation.
Eigen::Matrix3d serverOrientation(Eigen::Matrix3d const& teamOrientation, bool rightSide);

/// Another robot on the field, in the server's absolute frame.
struct SceneRobot {
  std::string team;
  unsigned unum;
  /// Torso centre.
  Eigen::Vector3d torso;
  Eigen::Matrix3d orientation;
};

/// What the server knows about one cycle of one agent, in its absolute frame (x from the left
/// team's goal to the right team's, F1L at (-15, 10)), from which perceptionMessage writes the
/// message that agent gets: time, game state, gyroscope, accelerometer, the joints, and the vision
/// of flags, goal posts, ball, robots (its own lower arms included) and field lines, in polar
/// coordinates in degrees from the camera in the head, with the server's view cone and numbers with
/// two decimals.
struct Scene {
  Scene();

  double time = 0.02;
  double gameTime = 0;
  std::string playMode = "BeforeKickOff";
  /// "left" or "right": then the game state carries the shirt number and side, as in the first
  /// message after init.
  std::string side;
  unsigned unum = 1;
  std::string team = "TeamA";

  /// The agent's torso centre and orientation.
  Eigen::Vector3d torso;
  Eigen::Matrix3d orientation;
  /// Neck yaw (positive: looking left) and head pitch (positive: looking up), radians.
  double neckYaw = 0;
  double headPitch = 0;
  /// Torso angular velocity in the torso frame, radians per second.
  Eigen::Vector3d gyro;

  /// Whether this message carries vision (the server sends it every third cycle).
  bool vision = true;
  /// Whether the ball is on the field at all.
  bool ballPresent = true;
  Eigen::Vector3d ball;
  std::vector<SceneRobot> robots;
  bool lines = true;

  double fieldLength = 30;
  double fieldWidth = 20;
  double goalWidth = 2.1;
  double goalHeight = 0.8;

  /// With a generator, the server's vision noise: 0.0965 % of the distance, 0.1480 degrees
  /// horizontally and 0.1225 degrees vertically (standard deviations).
  std::mt19937* noise = nullptr;
};

/// The camera's pose (head centre and orientation) in the field frame.
Eigen::Affine3d cameraPose(Scene const& scene);

/// The polar form (distance, horizontal, vertical angle in radians) in which the camera sees a point.
Eigen::Vector3d seenFrom(Eigen::Affine3d const& camera, Eigen::Vector3d const& point);

/// The message the server sends for the scene.
std::string perceptionMessage(Scene const& scene);

} // namespace testsupport

#endif
