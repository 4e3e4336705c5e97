/*
 * Runs a league server as a child process for a test. The constructor makes a temporary folder
 * with the server's settings and log, picks two ports, starts the program and returns once both
 * ports listen. stop, which the destructor calls too, ends the process and deletes the folder.
 * d_pid and d_folder record what is left to clean up, so a second stop does nothing.
 */
#include "support/LeagueServer.hh"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// An empty LEAGUE_SERVER_HOME counts as unset.
std::string prefix() {
  char const* home = std::getenv("LEAGUE_SERVER_HOME");
  return home && *home ? home : "/opt/league-server";
}

std::string program() {
  return prefix() + "/bin/rcssserver3d";
}

/// Two distinct ports of 127.0.0.1 that nobody used a moment ago.
void freePorts(int& first, int& second) {
  // Both sockets stay open until both ports are known, so the kernel cannot hand out the same port
  // twice. The address leaves the port at 0, which makes bind choose a free one, and getsockname
  // reads it back.
  int sockets[2];
  int ports[2];
  for (int i = 0; i < 2; ++i) {
    sockets[i] = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (sockets[i] == -1 || bind(sockets[i], reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(sockets[i], reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error(std::string("no free port: ") + std::strerror(errno));
    ports[i] = ntohs(address.sin_port);
  }
  close(sockets[0]);
  close(sockets[1]);
  first = ports[0];
  second = ports[1];
}

/// Sets each "$name = value" line of a Ruby settings file to the given value.
void setRubyVariables(fs::path const& file, std::vector<std::pair<std::string, std::string>> const& values) {
  // Replaces the whole line if it begins with exactly "$name =", including anything after the old
  // value. A variable with no such line is not added. The result is gathered in memory because the
  // same file is then truncated and rewritten.
  std::ifstream in(file);
  std::ostringstream out;
  std::string line;
  while (std::getline(in, line)) {
    for (auto const& [name, value] : values)
      if (line.rfind("$" + name + " =", 0) == 0)
        line = "$" + name + " = " + value;
    out << line << '\n';
  }
  in.close();
  std::ofstream(file, std::ios::trunc) << out.str();
}

/// Whether something listens on the TCP port (any address), by the kernel's table.
bool listening(int port) {
  char wanted[8];
  // The kernel's table writes a port as four upper-case hexadecimal digits after the address: 8080
  // appears as ":1F90".
  std::snprintf(wanted, sizeof wanted, ":%04X", port);
  for (char const* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    // Skips the table's heading line.
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      // 0A is the kernel's code for a listening socket; a connection that merely uses the port has
      // another state.
      if (state == "0A" && local.size() > 5 && local.compare(local.size() - 5, 5, wanted) == 0)
        return true;
    }
  }
  return false;
}

} // namespace

std::string LeagueServer::missing() {
  if (access(program().c_str(), X_OK) == 0)
    return std::string();
  return "no league server installed: " + program() +
         " is missing (install it at /opt/league-server, or set LEAGUE_SERVER_HOME)";
}

LeagueServer::LeagueServer(bool sync) {
  std::string const home = prefix();
  std::string folder = (fs::temp_directory_path() / "league-server-XXXXXX").string();
  if (!mkdtemp(folder.data()))
    throw std::runtime_error("no folder for the server's settings: " + std::string(std::strerror(errno)));
  d_folder = folder;

  // Its settings: copies of its own, in a HOME of its own.
  fs::path const settings = fs::path(d_folder) / ".simspark";
  fs::create_directories(settings);
  for (char const* dir : {"/share/simspark", "/share/rcssserver3d"})
    for (auto const& entry : fs::directory_iterator(home + dir))
      if (entry.path().extension() == ".rb")
        fs::copy_file(entry.path(), settings / entry.path().filename(), fs::copy_options::overwrite_existing);
  freePorts(d_agentPort, d_monitorPort);
  // The two ports are also passed on the command line below.
  setRubyVariables(settings / "spark.rb", {{"agentPort", std::to_string(d_agentPort)},
                                           {"serverPort", std::to_string(d_monitorPort)},
                                           {"agentSyncMode", sync ? "true" : "false"},
                                           {"serverMultiThreadedMode", "false"},
                                           {"threadedAgentControl", "false"}});
  if (sync)
    setRubyVariables(settings / "rcssserver3d.rb", {{"enableRealTimeMode", "false"}});

  // Everything the child needs is made before the fork: after it, only exec.
  std::string const script = (settings / "rcssserver3d.rb").string();
  std::string const agentPort = std::to_string(d_agentPort);
  std::string const monitorPort = std::to_string(d_monitorPort);
  std::string const bin = program();
  // Holds pointers into the strings above, which therefore have to live until the exec.
  std::vector<char const*> argv = {bin.c_str(),       "--script-path", script.c_str(),      "--agent-port",
                                   agentPort.c_str(), "--server-port", monitorPort.c_str(), nullptr};
  std::vector<std::string> variables;
  // HOME and LD_LIBRARY_PATH are left out of the copy and appended with the server's own values,
  // so that neither name occurs twice.
  char const* libraries = std::getenv("LD_LIBRARY_PATH");
  for (char** variable = environ; *variable; ++variable)
    if (std::strncmp(*variable, "HOME=", 5) != 0 && std::strncmp(*variable, "LD_LIBRARY_PATH=", 16) != 0)
      variables.push_back(*variable);
  variables.push_back("HOME=" + d_folder);
  variables.push_back("LD_LIBRARY_PATH=" + home + "/lib/simspark:" + home + "/lib/rcssserver3d" +
                      (libraries && *libraries ? std::string(":") + libraries : std::string()));
  // Pointers are taken only now that variables is complete, since a later push_back could move the
  // strings.
  std::vector<char const*> envp;
  for (std::string const& variable : variables)
    envp.push_back(variable.c_str());
  envp.push_back(nullptr);
  // Close-on-exec applies to these two descriptors but not to the copies dup2 makes, so the server
  // keeps just its standard input, output and error from them.
  int logFile = open((d_folder + "/server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
  // Read before the fork, so that the child can tell whether its parent is still the same process.
  pid_t parent = getpid();

  d_pid = fork();
  if (d_pid == 0) {
    // A session of its own, ended with the test process however that ends.
    setsid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that ends after the prctl call. If it ended earlier,
    // the child already has another parent, and the ids differ.
    if (getppid() != parent)
      _exit(127);
    if (chdir(d_folder.c_str()) != 0 || dup2(nothing, 0) == -1 || dup2(logFile, 1) == -1 ||
        dup2(logFile, 2) == -1)
      _exit(127);
    execve(argv[0], const_cast<char* const*>(argv.data()), const_cast<char* const*>(envp.data()));
    // Reached only when execve fails. _exit leaves out the exit handlers and stream buffers that
    // the child copied from the test process.
    _exit(127);
  }
  close(logFile);
  close(nothing);
  if (d_pid == -1) {
    fs::remove_all(d_folder);
    throw std::runtime_error("cannot start the league server: " + std::string(std::strerror(errno)));
  }

  // 300 tries with 100 ms between them make up the 30 s of the message below.
  for (int tries = 0; tries < 300; ++tries) {
    int status;
    if (waitpid(d_pid, &status, WNOHANG) == d_pid) {
      // waitpid has reaped the child, so its id must not be signalled any more. The destructor
      // does not run when a constructor throws, hence the clean-up by hand; the log is read before
      // its folder goes.
      d_pid = -1;
      ADD_FAILURE() << "the league server stopped at start-up:\n" << log();
      fs::remove_all(d_folder);
      throw std::runtime_error("the league server stopped at start-up");
    }
    if (listening(d_agentPort) && listening(d_monitorPort))
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ADD_FAILURE() << "the league server does not listen after 30 s:\n" << log();
  stop();
  throw std::runtime_error("the league server does not listen");
}

LeagueServer::~LeagueServer() {
  stop();
}

void LeagueServer::stop() {
  if (d_pid > 0) {
    // The server first gets the chance to end by itself: 200 waits of 50 ms are 10 s. After that
    // it is killed, and the blocking waitpid reaps it so that no zombie remains.
    kill(d_pid, SIGINT);
    int status;
    bool ended = false;
    for (int tries = 0; tries < 200 && !ended; ++tries) {
      ended = waitpid(d_pid, &status, WNOHANG) == d_pid;
      if (!ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ended) {
      kill(d_pid, SIGKILL);
      waitpid(d_pid, &status, 0);
    }
    d_pid = -1;
  }
  if (!d_folder.empty()) {
    // With an error code, remove_all reports a failure without throwing; an exception leaving the
    // destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(d_folder, ignored);
    d_folder.clear();
  }
}

// Has to be called before stop, which deletes the log along with the folder.
std::string LeagueServer::log() const {
  std::ifstream in(d_folder + "/server.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace testsupport
