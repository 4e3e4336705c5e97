#ifndef VORN_GETUP_HH
#define VORN_GETUP_HH

#include "Behavior/Behavior.hh"

namespace vorn {

/// What the get-up behaviours (StandUpFront, StandUpBack, Roll) read of the body and the game. The
/// posture comes from the torso's orientation in the field frame: how far its forward and right
/// axes point up (field z components, from -1 to 1).
struct GetUp {
  /// Lying face down or on the back shows in the forward axis.
  static double forwardAxisUp();
  /// Lying on a side shows in the right axis.
  static double rightAxisUp();
  /// Nobody gets up before kick-off: the server places the players.
  static bool beforeKickOff();
  /// Whether a running stand-up lets go of the engine: the body has turned over to the other side
  /// (`turnedOver`), its step began more than 7 s ago, or the game stopped for a goal or stands
  /// before kick-off.
  static bool letGo(nalt::Behavior const& standUp, bool turnedOver);
};

} // namespace vorn

#endif
