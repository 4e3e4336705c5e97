#ifndef TESTS_SUPPORT_LEAGUESERVER_HH
#define TESTS_SUPPORT_LEAGUESERVER_HH

#include <string>
#include <sys/types.h>

namespace testsupport {

/// The league's simulation server, installed by hand at /opt/league-server (or where
/// LEAGUE_SERVER_HOME says), run for one test: with settings of its own (copies of the server's
/// settings in a folder of its own, used as its HOME), on two free ports of the machine, with its
/// threading off (the stock threading crashes or hangs the server with this system's Ruby). Tests
/// connect to it on 127.0.0.1 only. Tests that need it are named *RealServer* (CTest label
/// "real_server") and skip when none is installed:
///
///   if (std::string why = LeagueServer::missing(); !why.empty())
///     GTEST_SKIP() << why;
///   LeagueServer server;
class LeagueServer {
public:
  /// Why no server can be run here (none installed), or empty when one can.
  static std::string missing();

  /// Starts the server and waits until it listens on both ports. With sync, a cycle runs as soon
  /// as every player has answered, without real-time pacing. A server that ends at start-up or
  /// does not listen within 30 s fails the test, and the constructor throws std::runtime_error.
  explicit LeagueServer(bool sync = true);
  /// Stops it with SIGINT (its Ruby ignores SIGTERM), SIGKILL after 10 s, and removes its folder.
  /// Close the connections to it first: while a player or monitor is still connected it often
  /// ignores the SIGINT, and the test waits the 10 s.
  ~LeagueServer();

  LeagueServer(LeagueServer const&) = delete;
  LeagueServer& operator=(LeagueServer const&) = delete;

  int agentPort() const { return d_agentPort; }
  int monitorPort() const { return d_monitorPort; }
  pid_t pid() const { return d_pid; }
  /// What the server has written so far (its output is noisy: graphics errors are harmless).
  std::string log() const;

private:
  void stop();

  std::string d_folder;
  int d_agentPort = 0;
  int d_monitorPort = 0;
  pid_t d_pid = -1;
};

} // namespace testsupport

#endif
