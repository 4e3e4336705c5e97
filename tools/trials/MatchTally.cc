/*
 * Turns a stream of monitor scenes into a match record: falls, ball runs, mode and score changes,
 * and periodic snapshots. Each scene enters through see(), which hands the ball to followBall()
 * and then updates one Track per robot. A Track remembers which fall record is open, so the record
 * added when a robot goes down can be completed later by close(). Call finish() after the last
 * scene, since it settles the falls still open. Times in the records are relative to the first
 * scene, while d_now and the times inside a Track are absolute.
 */
#include "trials/MatchTally.hh"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace trials {

namespace {

/// How far back the movement before a fall is taken.
constexpr double s_before = 0.5;
/// Further than a robot moves by itself between two monitor messages.
constexpr double s_relocationJump = 0.5;
/// Seconds a fallen robot must stand before its fall counts as over: a back get-up sits the torso
/// upright for a moment on its way into the fold, which is not standing up.
constexpr double s_standHold = 1.0;
/// The up axis's z part below which the torso lies flat (more than 70 degrees from upright).
constexpr double s_flatUp = 0.34;
/// The ball runs while it goes at least this far between two monitor messages (0.25 m/s); a run
/// ends once it has stood for s_ballStillScenes of them, and counts from s_ballMinRun metres.
constexpr double s_ballMoving = 0.01;
// The 0.01 m and 0.25 m/s above imply 0.04 s between messages, so five still scenes last 0.2 s. A
// run's end time therefore lies about that long after the last scene in which the ball moved.
constexpr int s_ballStillScenes = 5;
constexpr double s_ballMinRun = 0.2;
/// Further than the ball rolls between two monitor messages: the referee placed it.
constexpr double s_ballJump = 1.0;
/// Seconds between two snapshots of the ball and the robots within this many metres of it.
constexpr double s_snapshotEvery = 5;
constexpr double s_snapshotRadius = 4;

double degrees(double radians) {
  return radians * 180 / M_PI;
}

} // namespace

char const* endName(FallRecord::End end) {
  switch (end) {
  case FallRecord::End::Up:
    return "up";
  case FallRecord::End::Moved:
    return "moved";
  case FallRecord::End::StillDown:
    return "still down";
  }
  // Reached only by a value outside the enumerators; the switch has no default.
  return "?";
}

// Fixed field widths keep the columns aligned from line to line. snprintf cuts a text longer than
// the array instead of writing past it.
std::string describe(FallRecord const& fall) {
  char text[400];
  std::snprintf(text, sizeof text,
                "%7.2f s  %-5s %2d  type %d  at (%6.2f, %6.2f)  ball %5.2f m  nearest robot %5.2f m (%s)  "
                "speed %4.2f m/s  walking %+4.0f deg  turning %+5.0f deg/s  on its %s, %s after %.2f s  [%s]",
                fall.at, sideName(fall.side), fall.unum, fall.type, fall.where.x, fall.where.y,
                fall.ballDistance, fall.nearestRobot, fall.nearestIsTeamMate ? "team-mate" : "opponent",
                fall.speed, fall.walkAngle, fall.turnRate, fall.lying, endName(fall.end), fall.downSeconds,
                playModeName(fall.playMode));
  return text;
}

std::string describe(BallMove const& move) {
  char text[300];
  std::snprintf(
      text, sizeof text,
      "%7.2f s  ball (%6.2f, %6.2f) -> (%6.2f, %6.2f)  %5.2f m in %4.2f s  nearest %-5s %2d type %d "
      "%4.2f m off  [%s]",
      move.at, move.from.x, move.from.y, move.to.x, move.to.y, groundDistance(move.from, move.to),
      move.until - move.at, sideName(move.side), move.unum, move.type, move.nearest,
      playModeName(move.playMode));
  return text;
}

std::string describe(ModeChange const& change) {
  char text[200];
  std::snprintf(text, sizeof text, "%7.2f s  game %6.2f s  %s  %d:%d", change.at, change.gameTime,
                playModeName(change.playMode), change.scoreLeft, change.scoreRight);
  return text;
}

std::string describe(BallSnapshot const& snapshot) {
  char text[160];
  std::snprintf(text, sizeof text, "%7.2f s  ball at (%6.2f, %6.2f); near it:", snapshot.at, snapshot.ball.x,
                snapshot.ball.y);
  // The header is copied into a string because the array is reused for each robot, and the number
  // of robots near the ball has no fixed limit.
  std::string line = text;
  for (Robot const& robot : snapshot.near) {
    std::snprintf(text, sizeof text, "  %s %d %.2f m%s", sideName(robot.side), robot.unum,
                  groundDistance(robot.torso, snapshot.ball), robot.down() ? " down" : "");
    line += text;
  }
  return line;
}

// Must run once per scene, after d_now is set: both the step length and the still count are
// measured from one scene to the next.
void MatchTally::followBall(Scene const& scene) {
  double const now = d_now - d_start;
  // The tolerance keeps rounding in the clock from delaying a due snapshot by a scene, as when
  // 4.9999999999 s stands for 5 s. The interval counts from the last snapshot taken, so a late one
  // shifts those after it.
  if (d_snapshots.empty() || now >= d_snapshots.back().at + s_snapshotEvery - 1e-9) {
    BallSnapshot snapshot;
    snapshot.at = now;
    snapshot.ball = scene.ball;
    for (Robot const& robot : scene.robots)
      if (robot.unum != 0 && groundDistance(robot.torso, scene.ball) < s_snapshotRadius)
        snapshot.near.push_back(robot);
    std::sort(snapshot.near.begin(), snapshot.near.end(), [&](Robot const& a, Robot const& b) {
      return groundDistance(a.torso, scene.ball) < groundDistance(b.torso, scene.ball);
    });
    d_snapshots.push_back(std::move(snapshot));
  }
  // The first scene always adds an entry. After that a change of score alone is enough, even when
  // the mode stays the same.
  if (d_modes.empty() || d_modes.back().playMode != scene.playMode ||
      d_modes.back().scoreLeft != scene.scoreLeft || d_modes.back().scoreRight != scene.scoreRight)
    d_modes.push_back({now, scene.gameTime, scene.playMode, scene.scoreLeft, scene.scoreRight});

  double const step = groundDistance(scene.ball, d_ballLast);
  if (step > s_ballJump) {
    // The run under way is dropped without a record, because its end would be the referee's spot
    // and not where the ball rolled. d_ballLast still takes the new place below, so the next step
    // is measured from there.
    d_ballRunning = false;
  } else if (step >= s_ballMoving) {
    if (!d_ballRunning) {
      d_ballRunning = true;
      d_run = BallMove();
      d_run.at = now;
      d_run.playMode = scene.playMode;
      // The run starts where the ball lay in the scene before, since this scene already shows it
      // moved. The nearest robot is measured to that same point.
      d_run.from = d_ballLast;
      d_run.nearest = std::numeric_limits<double>::infinity();
      for (Robot const& robot : scene.robots) {
        double const distance = groundDistance(robot.torso, d_ballLast);
        if (robot.unum != 0 && distance < d_run.nearest) {
          d_run.nearest = distance;
          d_run.side = robot.side;
          d_run.unum = robot.unum;
          d_run.type = robot.type;
        }
      }
    }
    // Any moving scene restarts the still count, so a pause of up to four scenes does not split a
    // run in two.
    d_ballStill = 0;
  } else if (d_ballRunning && ++d_ballStill >= s_ballStillScenes) {
    d_ballRunning = false;
    d_run.to = scene.ball;
    d_run.until = now;
    // Only the straight line from start to end counts: a ball that rolls 3 m and comes back to 0.1
    // m from its start is not recorded.
    if (groundDistance(d_run.from, d_run.to) >= s_ballMinRun)
      d_ballMoves.push_back(d_run);
  }
  d_ballLast = scene.ball;
}

// For each robot the order is: detect a relocation, change the down state, then store the pose
// according to the new state. Changing that order would mix poses from before and after a fall or
// a move.
void MatchTally::see(Scene const& scene) {
  d_now = scene.seconds();
  // The first scene becomes time zero, and both ball positions start at its ball, so the first
  // steps are 0 and not the distance from the origin.
  if (!d_started) {
    d_started = true;
    d_start = d_now;
    d_ballBefore = scene.ball;
    d_ballLast = scene.ball;
  }
  followBall(scene);
  double const step = groundDistance(scene.ball, d_ballBefore);
  // The reference point moves only when a step counts. A ball creeping 3 mm a scene is thus
  // measured at 6 mm on the second scene and added, while jitter around one spot adds nothing.
  if (step >= 0.005) {
    d_ballTravel += step;
    d_ballBefore = scene.ball;
  }
  for (Robot const& robot : scene.robots) {
    if (robot.unum == 0)
      continue;
    Track& track = d_tracks[{robot.side, robot.unum}];
    // Has to be worked out before track.last is overwritten. A robot seen for the first time has
    // no earlier position and cannot have jumped.
    bool const jumped = track.seen && groundDistance(track.last.torso, robot.torso) > s_relocationJump;
    track.last = robot;
    track.seen = true;
    if (jumped) {
      // Poses from before the jump would otherwise give the next fall an absurd speed.
      track.recent.clear();
      track.standingSince = -1;
      if (track.open >= 0)
        close(d_falls[track.open], FallRecord::End::Moved, d_now, track.lay());
      // Only the record is finished; track.down stays as it was. A robot put down still lying
      // therefore starts no second fall until it has stood for s_standHold.
      track.open = -1;
    }
    if (!track.down && robot.down()) {
      track.down = true;
      // Forgets the flat pose of the previous fall, so that lay() cannot report it for this one.
      track.flat = false;
      FallRecord fall;
      fall.side = robot.side;
      fall.unum = robot.unum;
      fall.type = robot.type;
      fall.at = d_now - d_start;
      fall.gameTime = scene.gameTime;
      fall.playMode = scene.playMode;
      fall.where = robot.torso;
      fall.ballDistance = groundDistance(robot.torso, scene.ball);
      // Remains infinite when the scene holds no other robot.
      fall.nearestRobot = std::numeric_limits<double>::infinity();
      for (Robot const& other : scene.robots) {
        if (&other == &robot)
          continue;
        double const distance = groundDistance(robot.torso, other.torso);
        if (distance < fall.nearestRobot) {
          fall.nearestRobot = distance;
          fall.nearestIsTeamMate = other.side == robot.side;
        }
      }
      // The scene of the fall itself is not in this window, so the figures describe the movement
      // before it. With fewer than two poses they stay 0.
      if (track.recent.size() >= 2) {
        auto const& [from, was] = track.recent.front();
        auto const& [to, is] = track.recent.back();
        if (to > from) {
          fall.speed = groundDistance(was.torso, is.torso) / (to - from);
          // The remainder takes the short way round: from 3.1 to -3.1 rad is +0.083 rad, not -6.2,
          // which over 0.5 s gives about 9.5 degrees a second.
          fall.turnRate = degrees(std::remainder(is.heading - was.heading, 2 * M_PI)) / (to - from);
          // At lower speeds the direction of such a small displacement means little, so the angle
          // stays 0. Moving along +y while facing +x gives +90.
          if (fall.speed > 0.05)
            fall.walkAngle = degrees(std::remainder(
                std::atan2(is.torso.y - was.torso.y, is.torso.x - was.torso.x) - is.heading, 2 * M_PI));
        }
      }
      // Taken before the push, when the size equals the new record's index. An index stays valid
      // when the vector reallocates; a pointer would not.
      track.open = static_cast<int>(d_falls.size());
      d_falls.push_back(fall);
    } else if (track.down && robot.standing()) {
      if (track.standingSince < 0)
        track.standingSince = d_now;
      // The hold only confirms the get-up. A robot that stands from 12.0 s and is confirmed at
      // 13.0 s has its fall end at 12.0 s.
      if (d_now - track.standingSince >= s_standHold - 1e-9) {
        track.down = false;
        if (track.open >= 0)
          close(d_falls[track.open], FallRecord::End::Up, track.standingSince, track.lay());
        track.open = -1;
        track.standingSince = -1;
      }
    } else if (track.down) {
      // A break in standing restarts the hold from nothing.
      track.standingSince = -1;
    }
    // Uses the state just updated, so the first scene of a fall already fills lastDown. The window
    // stays empty during the hold too, which keeps the get-up out of the next fall's speed.
    if (track.down) {
      track.recent.clear();
      if (robot.down())
        track.lastDown = robot;
      if (!track.flat && robot.up < s_flatUp) {
        track.flat = true;
        track.firstFlat = robot;
      }
    } else if (robot.standing()) {
      track.recent.emplace_back(d_now, robot);
      std::size_t old = 0;
      // The pose just added is never older than the limit, so the loop stops there at the latest
      // and the window keeps at least one entry.
      while (old < track.recent.size() && track.recent[old].first < d_now - s_before)
        ++old;
      track.recent.erase(track.recent.begin(), track.recent.begin() + static_cast<long>(old));
    }
  }
}

void MatchTally::finish() {
  for (auto& [key, track] : d_tracks) {
    if (track.open >= 0) {
      // Standing at the end, however briefly, is up.
      if (track.standingSince >= 0)
        close(d_falls[track.open], FallRecord::End::Up, track.standingSince, track.lay());
      else
        close(d_falls[track.open], FallRecord::End::StillDown, d_now, track.lay());
    }
    track.open = -1;
    track.standingSince = -1;
  }
}

// The time passed in is absolute but fall.at is relative: with a start of 100, a fall at 12 and an
// end of 115.5, the robot was down 3.5 s.
void MatchTally::close(FallRecord& fall, FallRecord::End end, double now, Robot const& lay) {
  fall.end = end;
  fall.lying = lay.forward < -0.7 ? "front" : lay.forward > 0.7 ? "back" : "side";
  fall.downSeconds = now - d_start - fall.at;
}

// These lambdas capture nothing, so they convert to the plain function pointer figures() takes;
// side and number travel as arguments instead. The 0 here is ignored.
FallFigures MatchTally::team(Side side) const {
  return figures([](FallRecord const& fall, Side s, int) { return fall.side == s; }, side, 0);
}

FallFigures MatchTally::player(Side side, int unum) const {
  return figures([](FallRecord const& fall, Side s, int u) { return fall.side == s && fall.unum == u; }, side,
                 unum);
}

FallFigures MatchTally::figures(bool (*keep)(FallRecord const&, Side, int), Side side, int unum) const {
  FallFigures figures;
  for (FallRecord const& fall : d_falls) {
    if (!keep(fall, side, unum))
      continue;
    ++figures.falls;
    // An open fall has lain from its start until now.
    bool const open = fall.end == FallRecord::End::StillDown;
    // StillDown is also the initial value of a record, so the figures can be asked for mid-match,
    // before close() has filled downSeconds.
    double const down = open ? d_now - d_start - fall.at : fall.downSeconds;
    figures.longestDown = std::max(figures.longestDown, down);
    switch (fall.end) {
    case FallRecord::End::Up:
      ++figures.getUps;
      figures.upAfter.push_back(fall.downSeconds);
      break;
    case FallRecord::End::Moved:
      ++figures.moved;
      break;
    case FallRecord::End::StillDown:
      ++figures.stillDown;
      break;
    }
  }
  return figures;
}

} // namespace trials
