#ifndef TRIALS_MATCHTALLY_HH
#define TRIALS_MATCHTALLY_HH

#include "trials/Scene.hh"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace trials {

/// One fall of a robot in a match: when and where it went down, what was around it, and how it
/// ended. Enough to see from the record alone whether players fall turning, stopping or in a crowd.
struct FallRecord {
  enum class End {
    /// Stood up again by itself.
    Up,
    /// Moved while lying, by the referee (off the field after lying too long) or a beam.
    Moved,
    /// Still lying when the match ended.
    StillDown
  };

  Side side = Side::Unknown;
  int unum = 0;
  int type = 0;
  /// Simulation seconds since the tally began (the kick-off).
  double at = 0;
  double gameTime = 0;
  int playMode = 0;
  /// Where its torso was when it went down.
  Vec3 where;
  /// Ground distances to the ball and to the nearest other robot (team-mate or opponent).
  double ballDistance = 0;
  double nearestRobot = 0;
  bool nearestIsTeamMate = false;
  /// How it moved in the last half second before: ground speed (m/s) and turning (degrees a second,
  /// counter-clockwise positive), taken over whatever part of that it was standing.
  double speed = 0;
  double turnRate = 0;
  /// Which way it walked then, from where it faced: degrees, 0 forward, +-180 backward (0 when it
  /// stood still).
  double walkAngle = 0;
  End end = End::StillDown;
  /// How it first came to lie (torso within 20 degrees of flat; else how it lay last): "front",
  /// "back" or "side". Every get-up ends face down, so the last pose would say front for nearly all.
  char const* lying = "side";
  /// From going down to standing again (or to being moved, or to the end).
  double downSeconds = 0;
};

char const* endName(FallRecord::End end);

/// One run of the ball from rest to rest (a kick, a push, a deflection), with the robot nearest to
/// where it started: enough to see how far kicks carry and who played the ball.
struct BallMove {
  /// Simulation seconds since the tally began, at its start and at its end.
  double at = 0;
  double until = 0;
  int playMode = 0;
  Vec3 from;
  Vec3 to;
  /// The robot nearest the ball when it started, and its ground distance to the ball.
  Side side = Side::Unknown;
  int unum = 0;
  int type = 0;
  double nearest = 0;
};

/// One line about a run of the ball, as the match trial writes it to its play log.
std::string describe(BallMove const& move);

/// A change of the play mode (and score), as the referee made it.
struct ModeChange {
  double at = 0;
  double gameTime = 0;
  int playMode = 0;
  int scoreLeft = 0;
  int scoreRight = 0;
};

std::string describe(ModeChange const& change);

/// Where the ball and the robots near it were at one moment: taken every few seconds, it shows what
/// the players did between two runs of the ball.
struct BallSnapshot {
  double at = 0;
  Vec3 ball;
  /// Robots within s_snapshotRadius of the ball, nearest first.
  std::vector<Robot> near;
};

std::string describe(BallSnapshot const& snapshot);

/// One line about a fall, as the match trial writes it to its fall log.
std::string describe(FallRecord const& fall);

/// What a match did to one team or player.
struct FallFigures {
  int falls = 0;
  int getUps = 0;
  int moved = 0;
  int stillDown = 0;
  /// Seconds down of each fall that ended in a get-up.
  std::vector<double> upAfter;
  /// Longest time any fall kept it down, however it ended; 0 without a fall.
  double longestDown = 0;
};

/// Follows every robot of a match through the monitor's scenes: its falls (a fall begins when the
/// torso tips past 60 degrees and ends when it has stood again for a second, counted from when it
/// stood), its get-ups, the falls the referee ended
/// by moving it, and how far the ball went.
class MatchTally {
public:
  /// Feeds one monitor message.
  void see(Scene const& scene);
  /// Ends the falls still open (lying at the end).
  void finish();

  /// Every fall so far, in the order they began.
  std::vector<FallRecord> const& falls() const { return d_falls; }
  FallFigures team(Side side) const;
  FallFigures player(Side side, int unum) const;
  /// Metres the ball went (steps under 5 mm are the server's jitter).
  double ballTravel() const { return d_ballTravel; }
  /// Every run of the ball of at least 0.2 m, in order; the referee's moves of the ball are not runs.
  std::vector<BallMove> const& ballMoves() const { return d_ballMoves; }
  /// Every play mode since the start, the first included.
  std::vector<ModeChange> const& modes() const { return d_modes; }
  /// The ball and the robots near it, every five seconds.
  std::vector<BallSnapshot> const& snapshots() const { return d_snapshots; }

private:
  struct Track {
    /// Recent upright positions and headings, oldest first (half a second of them).
    std::vector<std::pair<double, Robot>> recent;
    Robot last;
    /// Its last observation while down.
    Robot lastDown;
    /// Its first observation lying flat in the fall not yet ended.
    Robot firstFlat;
    bool flat = false;
    Robot const& lay() const { return flat ? firstFlat : lastDown; }
    bool seen = false;
    /// Lying since its last fall (a fall ends only once it stands again).
    bool down = false;
    /// Index in d_falls of its fall not yet ended, -1 when none.
    int open = -1;
    /// While down: since when it has stood without a break, -1 when it does not stand.
    double standingSince = -1;
  };

  FallFigures figures(bool (*keep)(FallRecord const&, Side, int), Side side, int unum) const;
  void close(FallRecord& fall, FallRecord::End end, double now, Robot const& lay);
  void followBall(Scene const& scene);

  std::map<std::pair<Side, int>, Track> d_tracks;
  std::vector<FallRecord> d_falls;
  bool d_started = false;
  double d_start = 0;
  double d_now = 0;
  Vec3 d_ballBefore;
  double d_ballTravel = 0;
  std::vector<BallMove> d_ballMoves;
  std::vector<ModeChange> d_modes;
  std::vector<BallSnapshot> d_snapshots;
  /// The run under way (its start known), and how many scenes the ball has stood since it moved.
  bool d_ballRunning = false;
  BallMove d_run;
  int d_ballStill = 0;
  Vec3 d_ballLast;
};

} // namespace trials

#endif
