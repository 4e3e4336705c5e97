#ifndef VORN_FALLNOTES_HH
#define VORN_FALLNOTES_HH

#include <Eigen/Core>
#include <array>
#include <cstddef>
#include <limits>
#include <string>

namespace vorn {

/// What the player did in the half second before its torso tipped over: the behaviours that ran and
/// the walk the gait was asked for, one line a fall. For tracing falls in games (the player writes
/// them only with VORN_FALL_NOTES set in its environment).
class FallNotes {
public:
  struct Cycle {
    double time = 0;
    /// Names of the behaviours that reached their goal, newest first, one space apart.
    std::string behaviors;
    /// GaitParams::Type of the request; -1 when the gait was not asked.
    int gaitType = -1;
    /// Local frame, metres (x right, y forward); the facing as a direction.
    Eigen::Vector3d target = Eigen::Vector3d::Zero();
    Eigen::Vector3d face = Eigen::Vector3d::Zero();
    /// The gait's speed factor, the last step's forward share of it and its turn (degrees).
    double speed = 0;
    double forward = 0;
    double turn = 0;
    /// The nearest live opponent, local: metres and degrees off straight ahead (+ left).
    double opponent = std::numeric_limits<double>::infinity();
    double opponentBearing = 0;
  };

  /// Below this height of the torso's up axis the body counts as falling; it must stand straighter
  /// than `s_upright` again before the next fall is noted.
  static constexpr double s_tipped = 0.8;
  static constexpr double s_upright = 0.95;
  /// Cycles kept: a little over half a second.
  static constexpr std::size_t s_kept = 32;

  /// Adds the cycle with the torso's up axis height `up`; returns the note when this cycle is the one
  /// the body tipped past s_tipped, else an empty string.
  std::string add(Cycle const& cycle, double up);

  /// One cycle as text: "t 12.34 Attack WalkTo | walk (0.10, 0.50) face 12 deg speed 0.80 ...".
  static std::string describe(Cycle const& cycle);

private:
  /// The newest cycle at least `age` seconds older than the newest; the oldest kept if none is.
  Cycle const& before(double age) const;

  std::array<Cycle, s_kept> d_cycles;
  std::size_t d_count = 0;
  bool d_armed = false;
};

} // namespace vorn

#endif
