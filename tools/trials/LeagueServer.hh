#ifndef TRIALS_LEAGUESERVER_HH
#define TRIALS_LEAGUESERVER_HH

#include "trials/Process.hh"

#include <memory>
#include <string>
#include <sys/types.h>

namespace trials {

/// The league's simulation server, installed by hand at /opt/league-server (or where
/// LEAGUE_SERVER_HOME says), run for one trial or test: with settings of its own (copies of the
/// server's settings in a folder of its own, used as its HOME), on two free ports of the machine,
/// with its threading off (the stock threading crashes or hangs the server with this system's
/// Ruby). It listens on every address, and its monitor port takes commands; connect to 127.0.0.1
/// only. Tests that need it are named
/// *RealServer* (CTest label "real_server") and skip when none is installed:
///
///   if (std::string why = LeagueServer::missing(); !why.empty())
///     GTEST_SKIP() << why;
///   LeagueServer server;
class LeagueServer {
public:
  /// Why no server can be run here (none installed), or empty when one can.
  static std::string missing();

  /// Starts the server and waits until it listens on both ports. With sync, a cycle runs as soon
  /// as every player has answered, without real-time pacing, so results do not depend on the
  /// machine's speed; without it, 50 cycles a second. Throws std::runtime_error, with the end of
  /// the server's log, when it ends at start-up (three tries: a free port may be taken in between)
  /// or does not listen within 30 s, and at once, after stopping it, on a stop request
  /// (requestStop()).
  explicit LeagueServer(bool sync = true);
  /// Stops it (stop()) and removes its folder.
  ~LeagueServer();

  LeagueServer(LeagueServer const&) = delete;
  LeagueServer& operator=(LeagueServer const&) = delete;

  int agentPort() const { return d_agentPort; }
  int monitorPort() const { return d_monitorPort; }
  pid_t pid() const { return d_process ? d_process->pid() : -1; }
  /// Whether it still runs; how it ended otherwise (fate()).
  bool running() { return d_process && d_process->running(); }
  std::string fate() const { return d_process ? d_process->fate() : std::string(); }
  /// What the server has written so far (its output is noisy: graphics errors are harmless).
  std::string log() const;
  /// The last lines of the log, for a report (a crash's stack dump left out).
  std::string logTail(int lines = 15) const;

  /// Stops it with SIGINT (its Ruby ignores SIGTERM), SIGKILL after 10 s, with everything it
  /// started itself (a launcher's real server), and checks that its ports are free. Close the
  /// connections to it first: while a player or monitor is still connected it often ignores the
  /// SIGINT and the SIGKILL has to end it. Returns what it left behind ("the server's port 3100
  /// is still taken ..."); empty when its process group has ended and both ports are free.
  std::string stop();

private:
  /// One try: false (and why) when the server ended at start-up.
  bool start(bool sync, std::string& why);

  std::string d_folder;
  int d_agentPort = 0;
  int d_monitorPort = 0;
  std::unique_ptr<Process> d_process;
};

} // namespace trials

#endif
