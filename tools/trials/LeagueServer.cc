/*
 * Runs the simulation server from a temporary folder that serves as its HOME. The constructor
 * makes the folder and calls start() up to three times; a try copies the settings afresh, picks
 * two ports, writes them into the copies, launches the process and polls until both ports listen.
 * stop() needs the same process and port numbers to end the server and then see what still
 * listens. The log lies in that folder too, so it must be read before the destructor removes it.
 */
#include "trials/LeagueServer.hh"

#include "trials/ProcFs.hh"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace trials {

namespace {

namespace fs = std::filesystem;

std::string prefix() {
  char const* home = std::getenv("LEAGUE_SERVER_HOME");
  return home && *home ? home : "/opt/league-server";
}

std::string program() {
  return prefix() + "/bin/rcssserver3d";
}

/// Two distinct ports of 127.0.0.1 that nobody used a moment ago.
void freePorts(int& first, int& second) {
  int sockets[2] = {-1, -1};
  int ports[2] = {0, 0};
  std::string error;
  // Both sockets stay bound until both ports are known, so the kernel cannot hand out the same one
  // twice; port 0 in the address lets it choose.
  for (int i = 0; i < 2 && error.empty(); ++i) {
    sockets[i] = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (sockets[i] == -1 || bind(sockets[i], reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(sockets[i], reinterpret_cast<sockaddr*>(&address), &size) != 0)
      error = std::strerror(errno);
    ports[i] = ntohs(address.sin_port);
  }
  // The server has to bind these ports itself, so they are released here. The error text was
  // copied before, as close() may change errno.
  for (int fd : sockets)
    if (fd != -1)
      close(fd);
  if (!error.empty())
    throw std::runtime_error("no free port: " + error);
  first = ports[0];
  second = ports[1];
}

/// Sets each "$name = value" line of a Ruby settings file to the given value.
void setRubyVariables(fs::path const& file, std::vector<std::pair<std::string, std::string>> const& values) {
  std::ifstream in(file);
  std::ostringstream out;
  std::string line;
  while (std::getline(in, line)) {
    // The " =" after the name keeps longer names with the same start from matching. With agentPort
    // given as 40001, "$agentPort = 3100" becomes "$agentPort = 40001"; the rest of the old line
    // goes, and a variable the file does not set is not added.
    for (auto const& [name, value] : values)
      if (line.rfind("$" + name + " =", 0) == 0)
        line = "$" + name + " = " + value;
    out << line << '\n';
  }
  in.close();
  std::ofstream(file, std::ios::trunc) << out.str();
}

} // namespace

std::string LeagueServer::missing() {
  if (access(program().c_str(), X_OK) == 0)
    return std::string();
  return "no league server installed: " + program() +
         " is missing (install it at /opt/league-server, or set LEAGUE_SERVER_HOME)";
}

LeagueServer::LeagueServer(bool sync) {
  std::string folder = (fs::temp_directory_path() / "league-server-XXXXXX").string();
  // mkdtemp() replaces the X's in the string itself, so folder holds the real name afterwards.
  if (!mkdtemp(folder.data()))
    throw std::runtime_error("no folder for the server's settings: " + std::string(std::strerror(errno)));
  d_folder = folder;
  std::string why;
  try {
    // Only a server that ended at start-up gives false and so another try, on newly picked ports;
    // other failures throw and end the loop.
    for (int tries = 0; tries < 3; ++tries)
      if (start(sync, why))
        return;
  } catch (...) {
    // A constructor that throws gets no destructor call, so the folder has to go here.
    std::error_code ignored;
    fs::remove_all(d_folder, ignored);
    throw;
  }
  std::error_code ignored;
  fs::remove_all(d_folder, ignored);
  throw std::runtime_error(why);
}

bool LeagueServer::start(bool sync, std::string& why) {
  std::string const home = prefix();
  // Its settings: copies of its own, in a HOME of its own.
  fs::path const settings = fs::path(d_folder) / ".simspark";
  fs::create_directories(settings);
  // Overwriting lets a later try begin from the installed files instead of failing on the copies
  // an earlier one left.
  for (char const* dir : {"/share/simspark", "/share/rcssserver3d"})
    for (auto const& entry : fs::directory_iterator(home + dir))
      if (entry.path().extension() == ".rb")
        fs::copy_file(entry.path(), settings / entry.path().filename(), fs::copy_options::overwrite_existing);
  freePorts(d_agentPort, d_monitorPort);
  setRubyVariables(settings / "spark.rb", {{"agentPort", std::to_string(d_agentPort)},
                                           {"serverPort", std::to_string(d_monitorPort)},
                                           {"agentSyncMode", sync ? "true" : "false"},
                                           {"serverMultiThreadedMode", "false"},
                                           {"threadedAgentControl", "false"}});
  if (sync)
    setRubyVariables(settings / "rcssserver3d.rb", {{"enableRealTimeMode", "false"}});

  Launch launch;
  launch.program = program();
  launch.arguments = {"--script-path", (settings / "rcssserver3d.rb").string(),
                      "--agent-port",  std::to_string(d_agentPort),
                      "--server-port", std::to_string(d_monitorPort)};
  char const* libraries = std::getenv("LD_LIBRARY_PATH");
  // The inherited library path goes last, and only when not empty: the dynamic linker reads an
  // empty entry as the current directory.
  launch.environment = {"HOME=" + d_folder,
                        "LD_LIBRARY_PATH=" + home + "/lib/simspark:" + home + "/lib/rcssserver3d" +
                            (libraries && *libraries ? std::string(":") + libraries : std::string())};
  launch.folder = d_folder;
  launch.output = d_folder + "/server.log";
  launch.errors = launch.output;
  d_process = std::make_unique<Process>(launch);

  for (int tries = 0; tries < 300; ++tries) {
    if (stopRequested()) {
      stop();
      throw std::runtime_error("interrupted while the league server started");
    }
    // The reason is put together before reset(), because fate() needs the process.
    if (!d_process->running()) {
      why = "the league server stopped at start-up (" + d_process->fate() + "):\n" + logTail();
      d_process.reset();
      return false;
    }
    if (listening(d_agentPort) && listening(d_monitorPort))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  why = "the league server does not listen after 30 s:\n" + logTail();
  stop();
  throw std::runtime_error(why);
}

LeagueServer::~LeagueServer() {
  stop();
  if (!d_folder.empty()) {
    std::error_code ignored;
    fs::remove_all(d_folder, ignored);
  }
}

std::string LeagueServer::stop() {
  if (!d_process)
    return std::string();
  // d_process stays set after the stop, so fate() can still be asked.
  bool const ended = d_process->stop(SIGINT, 10.0);
  // What left the group (a daemon it started) may hold its ports still; a closed listener leaves
  // the kernel's table at once.
  std::vector<std::string> taken;
  for (int port : {d_agentPort, d_monitorPort})
    if (listening(port))
      taken.push_back(std::to_string(port));
  // Ports come first: when the process group is left over as well, only they are reported.
  if (taken.size() == 1)
    return "the league server's port " + taken[0] + " is still taken after it was stopped";
  if (taken.size() == 2)
    return "the league server's ports " + taken[0] + " and " + taken[1] +
           " are still taken after it was stopped";
  if (!ended)
    return "the league server's process group still runs after SIGKILL";
  return std::string();
}

std::string LeagueServer::log() const {
  std::ifstream in(d_folder + "/server.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string LeagueServer::logTail(int lines) const {
  // A crash ends the log with a stack dump, which says less than the lines before it.
  std::istringstream in(log());
  std::vector<std::string> kept;
  for (std::string line; std::getline(in, line);) {
    bool const dump =
        line.empty() || line.rfind("??", 0) == 0 || line.rfind("(Core) dumping", 0) == 0 ||
        line == "(Core) exit" ||
        (line.size() > 1 && line[0] == '[' && std::isdigit(static_cast<unsigned char>(line[1])));
    if (!dump)
      kept.push_back(line);
  }
  std::string tail;
  // With 40 kept lines and lines = 15 this starts at index 25; with 10 kept it starts at 0, where
  // the unsigned subtraction would wrap round.
  for (std::size_t i = kept.size() > std::size_t(lines) ? kept.size() - lines : 0; i < kept.size(); ++i)
    tail += kept[i] + "\n";
  return tail;
}

} // namespace trials
