#ifndef TRIALS_STEPS_HH
#define TRIALS_STEPS_HH

#include "trials/Arena.hh"
#include "trials/Scene.hh"
#include "trials/Trial.hh"

namespace trials {

/// The trials' bodies (registered in Trial.cc).
void playStand(Arena& arena, TrialSettings const& settings, RunResult& result);
void playWalk(Arena& arena, TrialSettings const& settings, RunResult& result);
void playTurn(Arena& arena, TrialSettings const& settings, RunResult& result);
void playGetUpFront(Arena& arena, TrialSettings const& settings, RunResult& result);
void playGetUpBack(Arena& arena, TrialSettings const& settings, RunResult& result);
void playGetUpSide(Arena& arena, TrialSettings const& settings, RunResult& result);
void playGetUpSideLeft(Arena& arena, TrialSettings const& settings, RunResult& result);
void playKick(Arena& arena, TrialSettings const& settings, RunResult& result);
void playMatch(Arena& arena, TrialSettings const& settings, RunResult& result);

/// The player's robot as the monitor shows it now; RunFault when it is no longer on the field
/// (saying how the player ended when it did: the server removes the robot of a player that ends).
Robot const& robotOf(Arena& arena, Player const& player);

/// Puts the player's robot upright at (x, y) facing heading (radians) and lets it settle for the
/// given simulation seconds.
void placeRobot(Arena& arena, Player const& player, double x, double y, double heading, double settleSeconds);

/// Sets a play mode and reads on until the monitor shows it.
void setPlayMode(Arena& arena, std::string const& name);

/// Angle from -pi to pi.
double wrapAngle(double angle);

} // namespace trials

#endif
