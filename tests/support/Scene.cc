/*
 * Turns a described scene into the text message its agent would receive. perceptionMessage writes
 * the game state, the sensors and the head joints, then, when the message carries vision, passes
 * flags, posts, ball, robots and lines to a Writer, and ends with the remaining joints. The Writer
 * works out the camera pose once, converts each point to polar form, drops what lies outside the
 * view and formats the rest. Angles stay in radians until they are printed.
 */
#include "support/Scene.hh"

#include "Math/Math.hh"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace testsupport {

namespace {

// Multiplying by this turns radians into degrees and dividing does the reverse, so 60 / degrees is
// about 1.047 rad.
double const degrees = 180 / M_PI;

// The camera sees 60 degrees to each side and up and down, and nothing nearer than 0.1 m.
double const viewLimit = 60 / degrees;
double const nearest = 0.1;

// Body parts the camera reports, relative to the torso centre in a robot's zero pose.
Eigen::Vector3d const headOffset(0, 0, 0.155);
Eigen::Vector3d const rightLowerArm(0.098, 0.14, 0.084);
Eigen::Vector3d const leftLowerArm(-0.098, 0.14, 0.084);
Eigen::Vector3d const rightFoot(0.055, 0.025, -0.375);
Eigen::Vector3d const leftFoot(-0.055, 0.025, -0.375);

std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Expects distance, horizontal and vertical angle in radians, as seenFrom returns them. The limits
// themselves count as visible.
bool inView(Eigen::Vector3d const& polar) {
  return polar(0) >= nearest && std::abs(polar(1)) <= viewLimit && std::abs(polar(2)) <= viewLimit;
}

class Writer {
public:
  Writer(Scene const& scene) : d_scene(scene), d_camera(cameraPose(scene)) {}

  // "(pol d h v)" for a polar value, with the server's noise when asked for.
  std::string pol(Eigen::Vector3d polar) const {
    // Callers test visibility on the exact value before calling pol, so noise never decides
    // whether something is reported, and a printed angle may lie slightly beyond 60 degrees. The
    // distance error grows with distance: at 10 m its standard deviation is 0.00965 m. Each call
    // advances the scene's generator, so adding or removing a visible object shifts the noise of
    // those written after it.
    if (d_scene.noise) {
      std::normal_distribution<double> standard(0, 1);
      std::mt19937& g = *d_scene.noise;
      polar(0) += polar(0) * 0.0965 / 100 * standard(g);
      polar(1) += 0.1480 / degrees * standard(g);
      polar(2) += 0.1225 / degrees * standard(g);
    }
    return "(pol " + number(polar(0)) + " " + number(polar(1) * degrees) + " " + number(polar(2) * degrees) +
           ")";
  }

  Eigen::Vector3d seen(Eigen::Vector3d const& point) const { return seenFrom(d_camera, point); }

  void object(std::ostringstream& out, std::string const& name, Eigen::Vector3d const& point) const {
    Eigen::Vector3d polar = seen(point);
    if (inView(polar))
      out << " (" << name << " " << pol(polar) << ")";
  }

  void robot(std::ostringstream& out, SceneRobot const& robot, bool self) const {
    struct Part {
      char const* name;
      Eigen::Vector3d offset;
    };
    // Our own camera is in our head; of ourselves it sees at most the arms.
    static Part const parts[] = {{"head", headOffset},
                                 {"rlowerarm", rightLowerArm},
                                 {"llowerarm", leftLowerArm},
                                 {"rfoot", rightFoot},
                                 {"lfoot", leftFoot}};
    std::string seenParts;
    for (Part const& part : parts) {
      if (self && part.offset == headOffset)
        continue;
      Eigen::Vector3d polar = seen(robot.torso + robot.orientation * part.offset);
      if (inView(polar))
        seenParts += std::string(" (") + part.name + " " + pol(polar) + ")";
    }
    // A robot with no part in view leaves no entry at all, rather than an empty one.
    if (!seenParts.empty())
      out << " (P (team " << robot.team << ") (id " << robot.unum << ")" << seenParts << ")";
  }

  // The visible part of the segment from a to b, clipped to the view cone.
  void line(std::ostringstream& out, Eigen::Vector3d const& a, Eigen::Vector3d const& b) const {
    // 401 evenly spaced points locate the visible stretch; on a 30 m side line they are 0.075 m
    // apart. Only the first and last visible indices are kept, so everything between them is
    // treated as one piece.
    int const samples = 400;
    int first = -1;
    int last = -1;
    for (int i = 0; i <= samples; ++i)
      if (inView(seen(a + (b - a) * (double(i) / samples)))) {
        if (first < 0)
          first = i;
        last = i;
      }
    if (first < 0)
      return;
    // Each end is refined between the outermost visible sample and its invisible neighbour. If
    // first is 0 the neighbour is -1/400, off the segment, and edge returns the end point itself;
    // the same happens at 401/400.
    double start = edge(a, b, double(first) / samples, double(first - 1) / samples);
    double end = edge(a, b, double(last) / samples, double(last + 1) / samples);
    out << " (L " << pol(seen(a + (b - a) * start)) << " " << pol(seen(a + (b - a) * end)) << ")";
  }

private:
  // Between a visible parameter and an invisible one (or one off the segment), the last visible one.
  double edge(Eigen::Vector3d const& a, Eigen::Vector3d const& b, double visible, double beyond) const {
    if (beyond < 0 || beyond > 1)
      return visible;
    // Bisection keeps visible inside the view and beyond outside it. Thirty halvings shrink the
    // initial gap of 1/400 to about 2e-12 of the segment, and returning visible guarantees that
    // the clipped end passes inView.
    for (int i = 0; i < 30; ++i) {
      double middle = (visible + beyond) / 2;
      if (inView(seen(a + (b - a) * middle)))
        visible = middle;
      else
        beyond = middle;
    }
    return visible;
  }

  // Held by reference, so the scene must outlive the Writer. The camera pose is computed in the
  // constructor and doesn't follow later changes to the scene.
  Scene const& d_scene;
  Eigen::Affine3d d_camera;
};

std::string vector(Eigen::Vector3d const& v) {
  return number(v.x()) + " " + number(v.y()) + " " + number(v.z());
}

std::string joint(char const* name, double angle) {
  return std::string("(HJ (n ") + name + ") (ax " + number(angle * degrees) + "))";
}

void fieldLines(Writer const& writer, std::ostringstream& out, Scene const& scene) {
  double x = scene.fieldLength / 2;
  double y = scene.fieldWidth / 2;
  // With the default sizes the box front lies at x = 15 - 1.8 = 13.2 and its sides at y = (3.9 +
  // 2.1) / 2 = 3.
  double boxX = x - 1.8;
  double boxY = (3.9 + scene.goalWidth) / 2;
  typedef Eigen::Vector3d P;
  std::vector<std::pair<P, P>> segments = {{P(0, -y, 0), P(0, y, 0)},
                                           {P(-x, -y, 0), P(-x, y, 0)},
                                           {P(x, -y, 0), P(x, y, 0)},
                                           {P(x, y, 0), P(-x, y, 0)},
                                           {P(x, -y, 0), P(-x, -y, 0)}};
  for (double side : {-1.0, 1.0}) {
    segments.push_back({P(side * boxX, boxY, 0), P(side * boxX, -boxY, 0)});
    segments.push_back({P(side * boxX, boxY, 0), P(side * x, boxY, 0)});
    segments.push_back({P(side * boxX, -boxY, 0), P(side * x, -boxY, 0)});
  }
  // The centre circle of radius 2 is sent as ten straight chords of 36 degrees each, every one
  // clipped separately.
  for (int k = 0; k < 10; ++k) {
    double a = k * M_PI / 5;
    double b = (k + 1) * M_PI / 5;
    segments.push_back({P(2 * std::cos(a), 2 * std::sin(a), 0), P(2 * std::cos(b), 2 * std::sin(b), 0)});
  }
  for (auto const& segment : segments)
    writer.line(out, segment.first, segment.second);
}

} // namespace

Scene::Scene()
    : torso(0, 0, 0.385), orientation(standingFacing(0)), gyro(Eigen::Vector3d::Zero()), ball(0, 0, 0.042) {}

Eigen::Matrix3d standingFacing(double heading) {
  // The torso's forward axis is its y axis.
  return Eigen::AngleAxisd(heading - M_PI / 2, Eigen::Vector3d::UnitZ()).toRotationMatrix();
}

// A half turn about z negates x and y and is its own inverse, so the same call also converts
// server points back to team points: (-10, 2, 0) and (10, -2, 0) map to each other.
Eigen::Vector3d serverPoint(Eigen::Vector3d const& teamPoint, bool rightSide) {
  return rightSide ? Eigen::Vector3d(-teamPoint.x(), -teamPoint.y(), teamPoint.z()) : teamPoint;
}

Eigen::Matrix3d serverOrientation(Eigen::Matrix3d const& teamOrientation, bool rightSide) {
  return rightSide ? Eigen::AngleAxisd(M_PI, Eigen::Vector3d::UnitZ()).toRotationMatrix() * teamOrientation
                   : teamOrientation;
}

Eigen::Affine3d cameraPose(Scene const& scene) {
  // Neck yaw at 0.09 above the torso centre, head pitch 0.06 above that, head centre 0.005 further.
  Eigen::Affine3d torso = Eigen::Translation3d(scene.torso) * Eigen::Affine3d(scene.orientation);
  // Each rotation acts on everything to its right, so the yaw also turns the pitch axis. With both
  // angles 0 the offsets add up to 0.155, which matches headOffset.
  return torso * Eigen::Translation3d(0, 0, 0.09) *
         Eigen::AngleAxisd(scene.neckYaw, Eigen::Vector3d::UnitZ()) * Eigen::Translation3d(0, 0, 0.06) *
         Eigen::AngleAxisd(scene.headPitch, Eigen::Vector3d::UnitX()) * Eigen::Translation3d(0, 0, 0.005);
}

Eigen::Vector3d seenFrom(Eigen::Affine3d const& camera, Eigen::Vector3d const& point) {
  // The Isometry hint inverts by transposing the rotation, which is valid only because the pose is
  // made of rotations and translations without scaling.
  return nalt::Math::cartesianToPolar(camera.inverse(Eigen::Isometry) * point);
}

std::string perceptionMessage(Scene const& scene) {
  std::ostringstream out;
  out << "(time (now " << number(scene.time) << "))(GS";
  if (!scene.side.empty())
    out << " (unum " << scene.unum << ") (team " << scene.side << ")";
  out << " (sl 0) (sr 0) (t " << number(scene.gameTime) << ") (pm " << scene.playMode << "))";
  out << "(GYR (n torso) (rt " << vector(scene.gyro * degrees) << "))";
  // An accelerometer at rest reads the upward reaction to gravity. The transposed orientation
  // brings it from the field into the torso frame, so an upright robot gives (0, 0, 9.81).
  out << "(ACC (n torso) (a " << vector(scene.orientation.transpose() * Eigen::Vector3d(0, 0, 9.81)) << "))";
  out << joint("hj1", scene.neckYaw) << joint("hj2", scene.headPitch);

  if (scene.vision) {
    Writer writer(scene);
    double x = scene.fieldLength / 2;
    double y = scene.fieldWidth / 2;
    double g = scene.goalWidth / 2;
    double h = scene.goalHeight;
    out << "(See";
    writer.object(out, "F1L", {-x, y, 0});
    writer.object(out, "F2L", {-x, -y, 0});
    writer.object(out, "F1R", {x, y, 0});
    writer.object(out, "F2R", {x, -y, 0});
    writer.object(out, "G1L", {-x, g, h});
    writer.object(out, "G2L", {-x, -g, h});
    writer.object(out, "G1R", {x, g, h});
    writer.object(out, "G2R", {x, -g, h});
    if (scene.ballPresent)
      writer.object(out, "B", scene.ball);
    // The agent goes through the same path as other robots, under its team name rather than its
    // side; the true flag leaves out its head.
    writer.robot(out, {scene.team, scene.unum, scene.torso, scene.orientation}, true);
    for (SceneRobot const& robot : scene.robots)
      writer.robot(out, robot, false);
    if (scene.lines)
      fieldLines(writer, out, scene);
    out << ")";
  }

  // The scene holds angles for the neck and head only, so the other twenty joints are reported at
  // 0.
  char const* const others[] = {"raj1", "raj2", "raj3", "raj4", "laj1", "laj2", "laj3",
                                "laj4", "rlj1", "rlj2", "rlj3", "rlj4", "rlj5", "rlj6",
                                "llj1", "llj2", "llj3", "llj4", "llj5", "llj6"};
  for (char const* name : others)
    out << joint(name, 0);
  return out.str();
}

} // namespace testsupport
