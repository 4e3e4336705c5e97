#ifndef VORN_GETUP_HH
#define VORN_GETUP_HH

#include "Behavior/Behavior.hh"

namespace vorn {

/// What the get-up behaviours (StandUpFront, StandUpBack, Roll) read of the body and the game. The
/// posture comes from the torso's orientation in the field frame: how far its forward, right and up
/// axes point up (field z components, from -1 to 1).
struct GetUp {
  enum class Posture { Up, Falling, Front, Back, Side };
  /// How a front get-up begins: the robot fell onto its front; the back get-up's fold brought the
  /// chest down (FromBack) or the roll left it face down (FromRoll), part way up for the front motion
  /// to finish the rise; or a front get-up before left it lying face down.
  enum class FrontStart { Fall, FromBack, FromRoll, Again };

  /// Within about 25 degrees of flat (an axis more than 0.9 up or down) the robot lies on that
  /// side at once. Otherwise a torso more than 37 degrees from upright (down, as the body model
  /// counts it) lies on whichever of front, back or side points down most, once it turns slower
  /// than 60 degrees a second (before that it is Falling): every lying pose, tilted or sitting
  /// ones too, has one get-up. On both knees (each folded past 55 degrees and down within 5 cm of
  /// its foot) a torso nearer upright lies on its front too.
  static Posture posture();
  /// Whether the body falls onto a side: its up axis points less than `up` up and its right axis at
  /// least twice as far up or down as its forward axis.
  static bool fallingOntoSide(double up);
  /// Lying face down or on the back shows in the forward axis.
  static double forwardAxisUp();
  /// Whether a body lying face down has come to rest there: flat on its front (forward axis more
  /// than 0.9 down), or propped up (up axis below 0.5, on knees or arms) and turning slower than
  /// 30 degrees a second. A body that has only just leant past 37 degrees is still falling, however
  /// slowly it turns at first.
  static bool restingOnFront();
  /// How fast the torso turns, radians a second (the gyro's rate's size).
  static double turnRate();
  /// The knees' angle in degrees (their mean; 0 straight, bent below), 0 on a body without them.
  static double kneeAngle();
  /// The knees' angle (as kneeAngle) as the roll's last round began; not a number before any.
  static double rollKnees();
  /// The game time, seconds.
  static double time();
  /// Lying on the left side (right axis up) or the right side shows in the right axis.
  static double rightAxisUp();
  /// How far up the torso's up axis points: 1 upright, near 0 lying; not a number when not known.
  static double upAxisUp();
  /// Nobody gets up before kick-off: the server places the players.
  static bool beforeKickOff();
  /// Whether a running stand-up lets go of the engine: the body has turned over to the other side
  /// (`turnedOver`), its step began more than 7 s ago, or the game stopped for a goal or stands
  /// before kick-off.
  static bool letGo(nalt::Behavior const& standUp, bool turnedOver);
  /// Noted in every cycle a get-up plays: the one for lying on the front, the back or a side, and
  /// its behaviour (started anew: a new round). Each round, and standing after them, is traced in
  /// one line on the error stream.
  static void playing(Posture getUp, nalt::Behavior const& standUp);
  /// How a front get-up starting now begins, from the get-up that played last if it did so within
  /// the last second (the roll, or the end of a round, may leave the body turning a few tenths of a
  /// second first): from the back get-up or from the roll, again after a front get-up or after a
  /// back get-up that began within a second of one (the front try fell back onto the back).
  /// Otherwise the robot fell: it has stood since, which takes longer than that.
  static FrontStart frontStart();
  /// Noted as a back get-up round starts: whether it began with the knees tucked (StandUpBack's
  /// tucked hold). A front get-up from that round's fold reads it (StandUpFront).
  static void backRoundStarted(bool tucked);
  static bool backRoundTucked();
};

} // namespace vorn

#endif
