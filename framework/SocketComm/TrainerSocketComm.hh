#ifndef NALT_TRAINERSOCKETCOMM_HH
#define NALT_TRAINERSOCKETCOMM_HH

#include "Predicate/Predicate.hh"
#include "Ref/Ref.hh"
#include "Singleton/Singleton.hh"
#include "SocketComm/SocketComm.hh"
#include "Types/Types.hh"

#include <Eigen/Core>
#include <string>

namespace nalt {

/// The trainer's link to the simulator's monitor port: it places the ball and sets play modes
/// between experiment runs. Commands queue like the server link's messages and leave as one frame
/// at the next send; nothing is ever read from this link. Each make...Message builds a command;
/// the operation of the same name without "make" queues it. Numbers are written with six
/// significant digits (0.123456789 as 0.123457), whatever the process locale is.
class TrainerSocketComm : public SocketComm {
public:
  /// The monitor port; the program entry stores its "-m" option here before anything connects.
  static int port;

  /// (playMode NAME) with the server's name of a side-based mode; a team-relative mode (or any
  /// other value) has no name there and gives (playMode ).
  static rf<Predicate> makeSetPlayModeMessage(Types::PlayMode mode);
  /// (ball (pos X Y Z) (vel VX VY VZ))
  static rf<Predicate> makeSetBallPosVelMessage(Eigen::Vector3d const& pos, Eigen::Vector3d const& vel);
  /// (ball (pos X Y Z))
  static rf<Predicate> makeSetBallPosMessage(Eigen::Vector3d const& pos);
  /// (ball (vel VX VY VZ))
  static rf<Predicate> makeSetBallVelMessage(Eigen::Vector3d const& vel);
  /// (kickOff Left)
  static rf<Predicate> makeKickOffMessage();
  /// (init)
  static rf<Predicate> makeInitMessage();
  /// (time T): sets the game time, which the server otherwise adds up over every run.
  static rf<Predicate> makeSetTimeMessage(double time);

  /// The server's monitor name of a play mode, empty for a mode it has no name for.
  static char const* playModeName(Types::PlayMode mode);

  void setPlayMode(Types::PlayMode mode);
  void setBallPosVel(Eigen::Vector3d const& pos, Eigen::Vector3d const& vel);
  void setBallPos(Eigen::Vector3d const& pos);
  void setBallVel(Eigen::Vector3d const& vel);
  void kickOff();
  void init();
  void setTime(double time);

  /// Connects a new IPv4 socket to host at `port` (blocking), replacing the previous one, and
  /// shuts the read side. Throws std::runtime_error with the system's text when it fails, and for
  /// a port outside 1 to 65535.
  void connect(std::string const& host);

private:
  void queue(rf<Predicate> const& command) { d_outputQueue.push_back(command); }
};

typedef Singleton<TrainerSocketComm> STrainerSocketComm;

} // namespace nalt

#endif
