/*
 * Runs a match server with its player processes and a monitor connection, and turns what goes
 * wrong among them into events or exceptions. The constructor starts the server and then the
 * monitor, join() adds players, and run() or step() moves on with the monitor's messages.
 * Everything that waits goes through step(), which also calls watch() to look after the processes.
 * The time of the last message and the d_joining flag decide whether silence means a hung player,
 * a stalled arrival or a faulty server. Players must end before the server, which is the order
 * shutdown() keeps.
 */
#include "trials/Arena.hh"

#include "trials/ProcFs.hh"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace trials {

namespace {

using Clock = std::chrono::steady_clock;

/// Wall seconds without a cycle while a newcomer waits for its robot, after which it is started
/// again, and how often. Under a CI's load three starts in a row have stalled: a start costs only
/// the stall's seconds, so a few more are cheap.
constexpr double s_joinStallSeconds = 15;
// The first start counts too: after four restarts, a fifth stall ends the run.
constexpr int s_joinAttempts = 5;

// Thrown by step() and watch() while a newcomer is joining, and caught in join(), which starts the
// player again. It derives from no exception class, so handlers for std::runtime_error let it
// pass.
struct JoinStalled {
  char const* why;
};

/// What the player writes when it ends after hearing nothing from the server for its silence limit.
constexpr char const* s_serverSilent = "Server seems to have given up";

/// A process group stopped (SIGSTOP) for the object's lifetime; none for a null process.
class Stopped {
public:
  explicit Stopped(Process* process) : d_process(process) {
    if (d_process)
      d_process->sendSignal(SIGSTOP);
  }
  // Runs on every way out of the scope, a failed launch included, so the held player is not left
  // frozen.
  ~Stopped() {
    if (d_process)
      d_process->sendSignal(SIGCONT);
  }
  // A copy would send SIGCONT when it died and wake the process too early.
  Stopped(Stopped const&) = delete;
  Stopped& operator=(Stopped const&) = delete;

private:
  // Not owned; the process must outlive this object.
  Process* d_process;
};

double secondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Rounds to whole seconds: 14.6 becomes "15 s".
std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f s", value);
  return text;
}

} // namespace

char const* statusName(Player::Status status) {
  switch (status) {
  case Player::Status::Playing:
    return "playing";
  case Player::Status::Exited:
    return "exited";
  case Player::Status::Crashed:
    return "crashed";
  case Player::Status::Hung:
    return "hung";
  }
  return "?";
}

Arena::Arena(ArenaOptions options) : d_options(std::move(options)) {
  if (d_options.logFolder.empty()) {
    std::string folder = (std::filesystem::temp_directory_path() / "trial-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so folder names the new folder afterwards.
    if (!mkdtemp(folder.data()))
      throw RunFault("no folder for the players' output: " + std::string(std::strerror(errno)));
    // d_ownFolder is set only for a folder made here; a folder the caller named is therefore not
    // deleted.
    d_options.logFolder = d_ownFolder = folder;
  }
  try {
    d_server = std::make_unique<LeagueServer>(d_options.sync);
    d_monitor = std::make_unique<Monitor>(d_server->monitorPort());
  } catch (std::runtime_error const& error) {
    // The destructor does not run for an object whose constructor throws, so the server and the
    // folder are cleared away here.
    std::string leftBehind = shutdown();
    if (!d_ownFolder.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(d_ownFolder, ignored);
    }
    // A stop request may itself have made the start fail, so it is reported as an interruption and
    // not as a fault.
    if (stopRequested())
      throw Interrupted(leftBehind);
    throw RunFault(error.what());
  }
  // The clocks start once the server is up, so its start-up time does not count as silence.
  d_lastMessage = d_lastWatch = d_lastTick = Clock::now();
}

Arena::~Arena() {
  shutdown();
  if (!d_ownFolder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(d_ownFolder, ignored);
  }
}

// Returns what the server's stop() reports as left behind. A second call, such as the destructor's
// after an explicit one, finds no server and returns an empty string.
std::string Arena::shutdown() {
  // Players first: the server ignores SIGINT while anything is connected to it.
  for (auto& player : d_players)
    if (player->process)
      player->process->sendSignal(SIGTERM);
  // All players have had their signal by now, so their times to end overlap instead of adding up.
  for (auto& player : d_players)
    if (player->process)
      player->process->stop(SIGTERM, 2.0);
  // The monitor is a connection to the server as well, so it has to close before the server is
  // stopped.
  if (d_monitor)
    d_monitor->close();
  std::string leftBehind;
  if (d_server) {
    leftBehind = d_server->stop();
    // The log is saved only in a folder the caller chose, as an own folder is about to be deleted.
    // It must be read before the server object goes.
    if (d_ownFolder.empty())
      std::ofstream(d_options.logFolder + "/server.log") << d_server->log();
    d_server.reset();
  }
  return leftBehind;
}

// Starts a player and steps the match until its robot is in the scene. The reference stays valid
// as more players join, because d_players holds pointers. Unless playerFaultEndsRun is set, a
// player that ended or came too late is returned as well, so callers must check its status and
// side.
Player& Arena::join(std::string const& team, int unum, std::string const& conf,
                    std::vector<std::string> const& extra, Player* held) {
  auto player = std::make_unique<Player>();
  player->team = team;
  player->unum = unum;
  player->label = team + " " + std::to_string(unum);
  Launch launch;
  launch.program = d_options.program;
  launch.arguments = {"-t", team,
                      "-h", "127.0.0.1",
                      "-p", std::to_string(d_server->agentPort()),
                      "-u", std::to_string(unum),
                      "-m", std::to_string(d_server->monitorPort())};
  // Inserted behind the team name, giving -t TEAM -c CONF -h and so on.
  if (!conf.empty())
    launch.arguments.insert(launch.arguments.begin() + 2, {"-c", conf});
  launch.arguments.insert(launch.arguments.end(), extra.begin(), extra.end());
  player->outputLog = d_options.logFolder + "/" + team + "-" + std::to_string(unum) + ".out";
  player->errorLog = d_options.logFolder + "/" + team + "-" + std::to_string(unum) + ".err";
  launch.output = player->outputLog;
  launch.errors = player->errorLog;
  // Added before it starts, since watch() recognises the newcomer as the last of d_players.
  d_players.push_back(std::move(player));
  Player& joining = *d_players.back();

  // Set once for all attempts, so restarts use up the same joinSeconds.
  auto const start = Clock::now();
  // Clears d_joining however join() ends, also by an exception; otherwise later silence would be
  // taken for a stalled arrival.
  struct Joining {
    bool& flag;
    ~Joining() { flag = false; }
  } joiningNow{d_joining};
  for (int attempt = 1;; ++attempt) {
    {
      // Held, a sync-mode server runs no cycle until the newcomer has connected.
      Stopped const stopped(held ? held->process.get() : nullptr);
      try {
        joining.process = std::make_unique<Process>(launch);
      } catch (std::runtime_error const& error) {
        throw RunFault(error.what());
      }
      // Polls until the newcomer is connected and waiting for the server, has ended, or has used
      // up joinSeconds. Without a held player the loop is skipped.
      for (auto const since = Clock::now(); held && joining.process->running() && !waitsForServer(joining) &&
                                            secondsBetween(since, Clock::now()) < d_options.joinSeconds;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    d_joining = true;
    try {
      while (joining.status == Player::Status::Playing) {
        step();
        Side const side = scene().sideOf(team);
        if (side != Side::Unknown && scene().find(side, unum)) {
          joining.side = side;
          return joining;
        }
        if (secondsBetween(start, Clock::now()) > d_options.joinSeconds) {
          std::string what = "did not get onto the field within " + seconds(d_options.joinSeconds);
          if (d_options.playerFaultEndsRun)
            throw RunFault(joining.label + " " + what);
          d_events.push_back(joining.label + " " + what);
          return joining;
        }
      }
      // Reached when watch() or removeStalledPlayers() has marked the newcomer as ended without
      // ending the run.
      return joining;
    } catch (JoinStalled const& stall) {
      // A sync-mode server at times waits for a newcomer that waits for its first message: it
      // runs on once the newcomer is gone.
      joining.process->stop(SIGKILL, 1.0);
      joining.process.reset();
      std::string what = joining.label + " started again: " + stall.why;
      if (attempt == s_joinAttempts)
        throw RunFault(joining.label + " never got onto the field: " + stall.why + " " +
                       std::to_string(s_joinAttempts) + " times");
      d_events.push_back(what);
      // The silence that led here would otherwise count against the next attempt and stall it at
      // the first empty poll.
      d_lastMessage = Clock::now();
    }
  }
}

bool Arena::waitsForServer(Player const& player) const {
  Connection const connection = connectionOf(player.process->pid(), d_server->agentPort());
  return connection.found && activityOf(player.process->pid(), connection.fd) == Activity::WaitingForPeer;
}

// Returns on the next monitor message and otherwise keeps polling; a stop request, a fault or a
// stalled arrival leaves by exception.
Scene const& Arena::step() {
  for (;;) {
    if (stopRequested())
      throw Interrupted();
    Monitor::Next next = d_monitor->next(0.2);
    Clock::time_point const now = Clock::now();
    if (next == Monitor::Next::Message) {
      d_lastMessage = now;
      // While messages flow, the processes are looked at no more than twice a second; in silence,
      // after every poll.
      if (secondsBetween(d_lastWatch, now) >= 0.5)
        watch(now);
      if (d_options.tick && secondsBetween(d_lastTick, now) >= 1.0) {
        d_lastTick = now;
        d_options.tick(scene());
      }
      return scene();
    }
    // Comes before the test for a closed connection, so that a dead server is reported with its
    // fate and last words.
    watch(now);
    if (next == Monitor::Next::Closed)
      throw RunFault("the server closed the monitor connection (" + d_monitor->closedBecause() + ")");
    double const quiet = secondsBetween(d_lastMessage, now);
    // The server makes a newcomer's robot without running cycles (seconds on a loaded machine).
    bool const joinStalled = d_joining && quiet > s_joinStallSeconds;
    // Busy players are blamed first, then the arrival, and the server last. During a join, silence
    // beyond hangSeconds but within 15 s is waited out if no player is at fault.
    if (quiet > d_options.hangSeconds || joinStalled) {
      std::string players;
      if (removeStalledPlayers(players))
        d_lastMessage = now;
      else if (joinStalled)
        throw JoinStalled{"the server stalled on its arrival"};
      else if (!d_joining)
        throw RunFault("the server ran no cycle for " + seconds(d_options.hangSeconds) +
                       " while no player kept it waiting" + players);
    }
  }
}

// Counts simulation time, not wall time. done sees only scenes that follow a step, not the one at
// entry; with 0 seconds nothing is stepped and the result is false.
bool Arena::run(double simulationSeconds, std::function<bool(Scene const&)> const& done) {
  double const end = scene().seconds() + simulationSeconds;
  // The small margin keeps a rounding error, such as 9.9999999999 against 10, from costing another
  // step.
  while (scene().seconds() < end - 1e-9) {
    step();
    if (done && done(scene()))
      return true;
  }
  return false;
}

void Arena::send(std::string const& command) {
  try {
    d_monitor->send(command);
  } catch (std::runtime_error const& error) {
    // If a dead server is why sending failed, this throws the more telling fault first.
    watch(Clock::now());
    throw RunFault(error.what());
  }
}

void Arena::checkServer() {
  if (!d_server->running())
    throw RunFault("the server died (" + d_server->fate() + "); its last words:\n" + d_server->logTail(5));
}

void Arena::watch(Clock::time_point now) {
  d_lastWatch = now;
  checkServer();
  for (auto& player : d_players) {
    if (player->status != Player::Status::Playing)
      continue;
    Process& process = *player->process;
    if (!process.running()) {
      // A server that dies closes its connections before it can be collected: its players may
      // end first. Its death is what to report then.
      for (int tries = 0; tries < 10; ++tries) {
        // Ten checks 50 ms apart give the server about half a second to show up as dead.
        checkServer();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      std::string what = process.fate();
      std::string line = lastLine(player->errorLog);
      // A loaded server may say nothing to a newcomer for longer than the player waits.
      if (d_joining && player == d_players.back() && line.find(s_serverSilent) != std::string::npos)
        throw JoinStalled{"the server said nothing to it on its arrival"};
      if (!line.empty())
        what += ": " + line;
      playerEnded(*player, process.crashed() ? Player::Status::Crashed : Player::Status::Exited, what);
      continue;
    }
    // Real time: the server runs on without a player, whose unread messages pile up.
    if (!d_options.sync) {
      // Only an unbroken backlog counts: one look that finds nothing unread resets the clock, and
      // a default time point means no backlog.
      Connection connection = connectionOf(process.pid(), d_server->agentPort());
      if (!connection.found || connection.unread == 0)
        player->unreadSince = {};
      else if (player->unreadSince == Clock::time_point{})
        player->unreadSince = now;
      else if (secondsBetween(player->unreadSince, now) > d_options.hangSeconds) {
        process.stop(SIGKILL, 1.0);
        playerEnded(*player, Player::Status::Hung,
                    "stopped reading the server's messages for " + seconds(d_options.hangSeconds) +
                        " (killed)");
      }
    }
  }
}

// Sorts the players before killing any, since a kill can let the server run on and change what the
// others seem to be doing. Adds to waiting a note on each player not at fault.
bool Arena::removeStalledPlayers(std::string& waiting) {
  std::vector<Player*> stalled;
  for (auto& player : d_players) {
    if (player->status != Player::Status::Playing)
      continue;
    pid_t const pid = player->process->pid();
    Connection connection = connectionOf(pid, d_server->agentPort());
    if (!connection.found) {
      waiting += "; " + player->label + " not connected";
      continue;
    }
    Activity activity = activityOf(pid, connection.fd);
    // A player that is computing, or blocked on something other than the server, is the one being
    // waited for. An unknown state is not enough to kill it.
    if (activity == Activity::Running || activity == Activity::BlockedElsewhere)
      stalled.push_back(player.get());
    else
      waiting += "; " + player->label + (activity == Activity::Unknown ? " unknown" : " waiting");
  }
  for (Player* player : stalled) {
    player->process->stop(SIGKILL, 1.0);
    playerEnded(*player, Player::Status::Hung,
                "stopped answering the server for " + seconds(d_options.hangSeconds) + " (killed)");
  }
  return !stalled.empty();
}

// Status and event are recorded before the throw, so they remain readable after the run has ended.
void Arena::playerEnded(Player& player, Player::Status status, std::string const& what) {
  player.status = status;
  player.what = what;
  std::string event = player.label + " " + statusName(status) + ": " + what;
  d_events.push_back(event);
  if (d_options.playerFaultEndsRun)
    throw RunFault(event);
}

} // namespace trials
