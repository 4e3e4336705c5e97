/*
 * Keeps the latest cycles in a ring and writes one line when the torso tips over. add stores each
 * cycle before it tests the height, so before and describe can already use the newest one.
 */
#include "VornAgent/FallNotes.hh"

#include <cmath>
#include <cstdio>

namespace vorn {

namespace {

// Adding 0 turns -0 into 0: a straight facing prints as +0.
double degrees(double radians) {
  return radians * 180 / M_PI + 0.0;
}

} // namespace

std::string FallNotes::add(Cycle const& cycle, double up) {
  // d_count keeps growing and the remainder picks the slot: with 32 slots, the 33rd cycle
  // overwrites the first.
  d_cycles[d_count % s_kept] = cycle;
  ++d_count;
  if (up > s_upright)
    d_armed = true;
  // One note a fall: 0.96 arms, 0.79 writes and disarms, and a wobble between 0.85 and 0.7 stays
  // silent.
  if (!d_armed || !(up < s_tipped))
    return std::string();
  d_armed = false;
  char head[64];
  std::snprintf(head, sizeof head, "fall note at %.2f s (up %.2f)", cycle.time, up);
  return std::string(head) + " | 0.5 s before: " + describe(before(0.5)) +
         " | 0.2 s before: " + describe(before(0.2)) + " | now: " + describe(cycle);
}

// Needs at least one added cycle, since d_count - 1 would wrap at 0.
FallNotes::Cycle const& FallNotes::before(double age) const {
  double const newest = d_cycles[(d_count - 1) % s_kept].time;
  std::size_t const kept = d_count < s_kept ? d_count : s_kept;
  for (std::size_t back = 0; back < kept; ++back) {
    Cycle const& c = d_cycles[(d_count - 1 - back) % s_kept];
    // The small tolerance keeps rounding in the time difference from skipping a cycle exactly age
    // old.
    if (newest - c.time >= age - 1e-9)
      return c;
  }
  return d_cycles[(d_count - kept) % s_kept];
}

std::string FallNotes::describe(Cycle const& c) {
  static char const* const types[] = {"walk", "dribble", "kick", "stand"};
  char text[256];
  char const* type = c.gaitType >= 0 && c.gaitType < 4 ? types[c.gaitType] : "no gait";
  // The torso faces local +y: a bearing is measured from there, positive to the left.
  double const faceAngle = degrees(std::atan2(-c.face.x(), c.face.y()));
  double const targetAngle = degrees(std::atan2(-c.target.x(), c.target.y()));
  std::snprintf(text, sizeof text,
                "t %.2f %s| %s to %.2f m at %+.0f deg face %+.0f deg speed %.2f forward %+.2f turn %+.1f deg"
                " | opponent %.2f m at %+.0f deg",
                c.time, c.behaviors.c_str(), type, std::hypot(c.target.x(), c.target.y()), targetAngle,
                faceAngle, c.speed, c.forward, c.turn, c.opponent, c.opponentBearing);
  return text;
}

} // namespace vorn
