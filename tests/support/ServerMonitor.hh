#ifndef TESTS_SUPPORT_SERVERMONITOR_HH
#define TESTS_SUPPORT_SERVERMONITOR_HH

#include <Eigen/Geometry>
#include <memory>
#include <string>

namespace testsupport {

/// A monitor link to the league's server (127.0.0.1 only) that follows the scene graph the server
/// sends, a full graph when something joins and changes every 0.04 s of game time after that, and
/// tells where the one robot on the field stands: the truth a real-server test holds the player's
/// estimates against.
class ServerMonitor {
public:
  /// Connects; throws std::runtime_error when nothing listens on the port.
  explicit ServerMonitor(int port);
  ~ServerMonitor();

  ServerMonitor(ServerMonitor const&) = delete;
  ServerMonitor& operator=(ServerMonitor const&) = delete;

  /// Takes in everything the server has sent so far without waiting (the server expects a
  /// monitor to keep reading); true once a robot has been seen.
  bool drain();
  /// The robot's torso in the field frame (x right, y forward, z up in the torso) as of the last
  /// drain.
  Eigen::Affine3d const& torso() const { return d_torso; }

  struct Node;

private:
  void take(std::string const& message);

  int d_fd = -1;
  std::string d_pending;
  std::unique_ptr<Node> d_root;
  Eigen::Affine3d d_torso = Eigen::Affine3d::Identity();
  bool d_seen = false;
};

} // namespace testsupport

#endif
