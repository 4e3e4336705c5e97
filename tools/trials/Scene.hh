#ifndef TRIALS_SCENE_HH
#define TRIALS_SCENE_HH

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace trials {

enum class Side { Unknown, Left, Right };

/// "Left", "Right" (the monitor's words for the teams), "?" for Unknown.
char const* sideName(Side side);

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

/// Distance in the ground plane.
double groundDistance(Vec3 const& a, Vec3 const& b);

/// A robot as the monitor shows it, in the field frame (x toward the right team's goal, y to the
/// left seen from the left team, z up).
struct Robot {
  Side side = Side::Unknown;
  /// 0 until the server has given it a shirt number.
  int unum = 0;
  /// Robot type (0 to 4), read off its body model.
  int type = 0;
  /// Centre of the torso.
  Vec3 torso;
  /// Centre of the head.
  Vec3 head;
  /// Where the chest faces, in the ground plane: radians, 0 along +x, counter-clockwise.
  double heading = 0;
  /// The z part of the torso's up axis: 1 upright, 0 lying, -1 upside down.
  double up = 1;
  /// The z part of the torso's forward axis: below 0 when it leans (or lies) on its front.
  double forward = 0;
  /// The z part of the torso's right axis: near 1 or -1 when it lies on its left or right side.
  double right = 0;

  /// Torso tilted more than 60 degrees from upright: on the ground, or about to be.
  bool down() const { return up < 0.5; }
  /// Torso within about 25 degrees of upright with the head well above the ground: standing (or
  /// walking). Every robot type's head is above 0.5 m when it stands straight.
  bool standing() const { return up > 0.9 && head.z > 0.4; }
  /// Lying on its front (chest down) rather than its back.
  bool onFront() const { return forward < 0; }
  /// Lying more on a side than on its front or back.
  bool onSide() const { return std::fabs(right) > std::fabs(forward); }
};

/// What the monitor stream said last: the game state and where everything is.
struct Scene {
  /// Seconds of simulation between two monitor messages.
  static constexpr double s_step = 0.04;

  /// Monitor messages read so far: the simulation time that has passed is count * s_step (the
  /// game clock stands still in some play modes; this never does).
  std::uint64_t count = 0;
  double gameTime = 0;
  /// The server's play mode number (playModeName gives its name).
  int playMode = 0;
  int half = 1;
  int scoreLeft = 0;
  int scoreRight = 0;
  std::string teamLeft;
  std::string teamRight;
  Vec3 ball;
  /// Every robot on the field, those without a number included, ordered by side and number.
  std::vector<Robot> robots;

  /// Simulation seconds since the first message.
  double seconds() const { return static_cast<double>(count) * s_step; }
  /// The robot with that side and number; null when it is not on the field.
  Robot const* find(Side side, int unum) const;
  /// The side the team plays on (Unknown until it has a player on the field).
  Side sideOf(std::string const& team) const;
};

/// The server's name of a play mode number ("PlayOn"), "?" for a number it has none for.
char const* playModeName(int playMode);
/// The number of a play mode name, -1 for an unknown name.
int playModeNumber(std::string const& name);

/// Counts falls of one robot: a fall begins when it goes down and ends only once it stands again,
/// so the staggering of one fall is counted once.
class FallCounter {
public:
  /// Feeds one observation; true when a new fall began with it.
  bool see(Robot const& robot);
  int falls() const { return d_falls; }
  bool down() const { return d_down; }

private:
  int d_falls = 0;
  bool d_down = false;
};

/// Follows a robot through a motion trial: its falls, and the last place it reached by itself. The
/// referee puts a player that lay too long outside the side line, a jump of metres between two
/// monitor messages (0.04 s) that no step makes; from then on nothing more counts.
class Follower {
public:
  explicit Follower(Robot const& start) : d_last(start) {}

  /// Feeds one observation; true once the robot has been moved.
  bool see(Robot const& robot);
  Robot const& last() const { return d_last; }
  bool relocated() const { return d_relocated; }
  int falls() const { return d_falls.falls(); }
  bool down() const { return d_falls.down(); }

private:
  Robot d_last;
  FallCounter d_falls;
  bool d_relocated = false;
};

} // namespace trials

#endif
