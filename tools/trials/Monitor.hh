#ifndef TRIALS_MONITOR_HH
#define TRIALS_MONITOR_HH

#include "trials/Scene.hh"
#include "trials/SceneGraph.hh"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trials {

/// A monitor connection to the server on 127.0.0.1: reads the stream of scene messages (4-byte
/// big-endian length, then the text) and sends monitor commands in the same framing. The server
/// waits for a monitor that does not read, so a trial reads on (next()) for as long as it runs.
class Monitor {
public:
  /// What next() found.
  enum class Next { Message, Quiet, Closed };

  /// Longer frames are not the server's: the connection counts as closed.
  static constexpr std::size_t s_maxFrame = 64u << 20;

  /// Connects, retrying for up to connectSeconds while the port refuses; throws
  /// std::runtime_error when it cannot.
  explicit Monitor(int port, double connectSeconds = 10);
  ~Monitor();
  Monitor(Monitor const&) = delete;
  Monitor& operator=(Monitor const&) = delete;

  /// Waits up to seconds for the next message and reads it into scene(). Quiet when none came in
  /// time; Closed once the server has closed the connection (or sent what no server sends).
  Next next(double seconds);
  Scene const& scene() const { return d_scene; }
  /// Messages that could not be read (and were dropped).
  std::uint64_t unreadable() const { return d_unreadable; }
  /// Why the connection counts as closed; empty while it is open.
  std::string const& closedBecause() const { return d_closed; }

  /// Sends one command (one frame). Throws std::runtime_error when the connection is closed or
  /// the server does not take it within 10 s.
  void send(std::string const& command);
  /// Closes the connection (the server ignores SIGINT while a monitor is connected).
  void close();

private:
  /// Takes one whole frame from the buffer when there is one; false otherwise.
  bool takeFrame();
  void closeBecause(std::string const& why);

  int d_fd = -1;
  std::vector<char> d_buffer;
  std::size_t d_begin = 0;
  std::size_t d_end = 0;
  SceneGraph d_graph;
  Scene d_scene;
  std::uint64_t d_unreadable = 0;
  std::string d_closed;
};

/// Monitor commands, with numbers in the "C" form whatever the locale.
namespace command {
/// Puts a robot at (x, y, z), its chest facing heading (radians, 0 along +x, counter-clockwise).
std::string moveRobot(Side side, int unum, double x, double y, double z, double heading);
/// Puts the ball at pos with a velocity.
std::string placeBall(Vec3 const& pos, Vec3 const& velocity = Vec3());
/// Sets a play mode by its server name ("PlayOn").
std::string playMode(std::string const& name);
/// A kick-off for a side.
std::string kickOff(Side side);
/// Sets the game clock.
std::string gameTime(double seconds);
} // namespace command

} // namespace trials

#endif
