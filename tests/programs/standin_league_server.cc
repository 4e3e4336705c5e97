// A stand-in for the league server's program in tests of how the trial tool starts and stops it:
// listens on 127.0.0.1 at the ports its command line names, as the server takes them, until it is
// ended, and ends itself after two minutes whatever happens (a test that loses it leaves nothing).
//   --agent-port N --server-port M   the ports (other options and their values are taken and ignored)
//   --pid-file PATH                  writes its process id there once it listens
#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void listenOn(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd == -1 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, 8) != 0) {
    std::fprintf(stderr, "stand-in server: cannot listen on port %d\n", port);
    std::exit(1);
  }
}

} // namespace

int main(int argc, char** argv) {
  alarm(120);
  int agentPort = 0, monitorPort = 0;
  std::string pidFile;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string const option = argv[i];
    if (option == "--agent-port")
      agentPort = std::atoi(argv[i + 1]);
    else if (option == "--server-port")
      monitorPort = std::atoi(argv[i + 1]);
    else if (option == "--pid-file")
      pidFile = argv[i + 1];
  }
  listenOn(agentPort);
  listenOn(monitorPort);
  if (!pidFile.empty())
    if (FILE* file = std::fopen(pidFile.c_str(), "w")) {
      std::fprintf(file, "%d\n", static_cast<int>(getpid()));
      std::fclose(file);
    }
  for (;;)
    pause();
}
