#ifndef TRIALS_ARENA_HH
#define TRIALS_ARENA_HH

#include "trials/LeagueServer.hh"
#include "trials/Monitor.hh"
#include "trials/Process.hh"
#include "trials/Scene.hh"

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace trials {

/// Something ended a run early: the server died or stopped running, a player crashed or hung
/// (where the run cannot go on without it), a player never got onto the field.
class RunFault : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// The person asked the tool to stop (Ctrl-C).
class Interrupted : public RunFault {
public:
  explicit Interrupted(std::string leftBehind = std::string())
      : RunFault("interrupted"), leftBehind(std::move(leftBehind)) {}
  /// What the run could not stop (Arena::shutdown()); empty when everything has ended.
  std::string leftBehind;
};

/// A player program started by a run.
struct Player {
  enum class Status { Playing, Exited, Crashed, Hung };

  std::string team;
  int unum = 0;
  /// "TeamA 3": how reports name it.
  std::string label;
  Side side = Side::Unknown;
  Status status = Status::Playing;
  /// How it ended, with its last line of errors; empty while it plays.
  std::string what;
  std::string outputLog;
  std::string errorLog;
  std::unique_ptr<Process> process;
  /// Since when it has left data from the server unread (real-time hang watch).
  std::chrono::steady_clock::time_point unreadSince{};
};

char const* statusName(Player::Status status);

struct ArenaOptions {
  /// The player program.
  std::string program;
  /// Sync mode (a cycle as soon as every player has answered) or real time (50 cycles a second).
  bool sync = true;
  /// Wall seconds without a cycle (sync) or with the server's data left unread (real time) after
  /// which a player that is not waiting for the server counts as hung and is killed; a server that
  /// runs no cycle that long while every player waits for it has stopped.
  double hangSeconds = 20;
  /// Wall seconds a new player has to get onto the field with its number.
  double joinSeconds = 60;
  /// A player that ends or hangs ends the run (RunFault); otherwise it is only reported and the
  /// run goes on without it.
  bool playerFaultEndsRun = true;
  /// Where the players' output and the server's log are kept; empty: a folder of the arena's
  /// own, removed when it ends.
  std::string logFolder;
  /// Called with the scene at most once a wall second while the run reads on (progress).
  std::function<void(Scene const&)> tick;
};

/// One run's world: a league server of its own, a monitor connection to it and the players the
/// run starts. Every step reads the next monitor message and watches the server and the players:
/// a server that dies or stops running ends the run (RunFault), a player that crashes, exits or
/// hangs is reported (and ends the run where the options say so); a hung player is killed, which
/// lets a sync-mode server run on. The arena stops everything it started when it ends, in the
/// order the server needs (players, then the monitor, then the server), by process group.
class Arena {
public:
  /// Starts the server and connects the monitor; throws RunFault when it cannot.
  explicit Arena(ArenaOptions options);
  ~Arena();
  Arena(Arena const&) = delete;
  Arena& operator=(Arena const&) = delete;

  LeagueServer& server() { return *d_server; }
  Scene const& scene() const { return d_monitor->scene(); }

  /// Starts a player (-t team [-c conf] -h 127.0.0.1 -p AGENT -u unum -m MONITOR, then extra) and
  /// reads on until its robot is on the field with its number (started again, four times at most,
  /// when the server stalls on its arrival or the player ends having heard nothing from it). A
  /// player that ends, hangs or does not get there within the join time is a RunFault where player
  /// faults end the run; otherwise it is returned as it is (its status says what happened).
  /// With held, a player of the run that is stopped until the newcomer has connected: a sync-mode
  /// server runs no cycle meanwhile, so the two players' clocks (and what they time by them) start
  /// together.
  Player& join(std::string const& team, int unum, std::string const& conf,
               std::vector<std::string> const& extra = {}, Player* held = nullptr);

  /// Reads the next monitor message (RunFault as described above).
  Scene const& step();
  /// Steps for the given simulation seconds, or until done(scene) holds; returns whether done held.
  bool run(double seconds, std::function<bool(Scene const&)> const& done = nullptr);
  /// Watches the server and the players now (RunFault as step() does).
  void check() { watch(std::chrono::steady_clock::now()); }
  /// Sends a monitor command (RunFault when the server does not take it).
  void send(std::string const& command);

  std::vector<std::unique_ptr<Player>> const& players() const { return d_players; }
  /// What happened to players, in order ("TeamA 3 crashed: killed by signal 11 ...").
  std::vector<std::string> const& events() const { return d_events; }
  /// Where the players' output goes.
  std::string const& logFolder() const { return d_options.logFolder; }

  /// Stops everything it started (also done when it ends): players (SIGTERM, SIGKILL after 2 s),
  /// the monitor connection, the server (SIGINT, SIGKILL after 10 s), each with what it started
  /// itself. Keeps the server's log in the log folder when there is one. Returns what could not be
  /// stopped (LeagueServer::stop()); empty when everything has ended.
  std::string shutdown();

private:
  void watch(std::chrono::steady_clock::time_point now);
  /// Whether the player has connected and waits to hear from the server.
  bool waitsForServer(Player const& player) const;
  /// RunFault when the server has died.
  void checkServer();
  /// After a stall of a sync-mode server: kills the players that do not wait for it; false (and
  /// what each player does in waiting) when none was found.
  bool removeStalledPlayers(std::string& waiting);
  void playerEnded(Player& player, Player::Status status, std::string const& what);

  ArenaOptions d_options;
  /// The log folder when it is the arena's own.
  std::string d_ownFolder;
  std::unique_ptr<LeagueServer> d_server;
  std::unique_ptr<Monitor> d_monitor;
  std::vector<std::unique_ptr<Player>> d_players;
  std::vector<std::string> d_events;
  std::chrono::steady_clock::time_point d_lastMessage;
  std::chrono::steady_clock::time_point d_lastWatch;
  std::chrono::steady_clock::time_point d_lastTick;
  /// While join() waits for a new robot.
  bool d_joining = false;
};

} // namespace trials

#endif
