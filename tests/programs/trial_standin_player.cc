// A stand-in for the player program in trials on the real server: the same command line, the
// handshake and one (syn) per cycle, no motion; and, on request, the faults a trial must survive.
//   -t TEAM -h HOST -p PORT -u UNUM (the player's options; -c and -m are taken and ignored)
//   --type T          robot type
//   --exit-after N    exits with status 3 and one line of errors after N cycles
//   --crash-after N   aborts after N cycles
//   --hang-after N    stops answering after N cycles, connection open
//   --spin-after N    computes for ever after N cycles, connection open
#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int s_fd = -1;

[[noreturn]] void fail(char const* what) {
  std::fprintf(stderr, "stand-in: %s\n", what);
  std::exit(1);
}

void sendText(std::string const& text) {
  std::uint32_t length = htonl(static_cast<std::uint32_t>(text.size()));
  std::string frame(reinterpret_cast<char const*>(&length), 4);
  frame += text;
  for (std::size_t sent = 0; sent < frame.size();) {
    ssize_t put = send(s_fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (put <= 0)
      fail("cannot send to the server");
    sent += static_cast<std::size_t>(put);
  }
}

void readAll(char* into, std::size_t size) {
  for (std::size_t got = 0; got < size;) {
    ssize_t n = read(s_fd, into + got, size - got);
    if (n == 0)
      fail("the server closed the connection");
    if (n < 0)
      fail("cannot read from the server");
    got += static_cast<std::size_t>(n);
  }
}

std::string receive() {
  unsigned char head[4];
  readAll(reinterpret_cast<char*>(head), 4);
  std::size_t length = (std::size_t(head[0]) << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
  if (length > (1u << 20))
    fail("a message too long");
  std::string text(length, '\0');
  readAll(text.data(), length);
  return text;
}

} // namespace

int main(int argc, char** argv) {
  std::string team = "StandIn", host = "127.0.0.1";
  int port = 3100, unum = 0, type = 0;
  long exitAfter = -1, crashAfter = -1, hangAfter = -1, spinAfter = -1;
  // No test runs this long: one that loses its stand-in leaves nothing running.
  alarm(300);
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string const option = argv[i];
    char const* value = argv[i + 1];
    if (option == "-t")
      team = value;
    else if (option == "-h")
      host = value;
    else if (option == "-p")
      port = std::atoi(value);
    else if (option == "-u")
      unum = std::atoi(value);
    else if (option == "--type")
      type = std::atoi(value);
    else if (option == "--exit-after")
      exitAfter = std::atol(value);
    else if (option == "--crash-after")
      crashAfter = std::atol(value);
    else if (option == "--hang-after")
      hangAfter = std::atol(value);
    else if (option == "--spin-after")
      spinAfter = std::atol(value);
  }
  s_fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (s_fd == -1 || inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
      connect(s_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    fail("cannot connect to the server");
  // With a (syn), as the player sends it: a sync-mode server may wait for one before it builds the body.
  sendText("(scene rsg/agent/nao/nao_hetero.rsg " + std::to_string(type) + ")(syn)");
  receive();
  sendText("(init (unum " + std::to_string(unum) + ")(teamname " + team + "))(syn)");
  for (long cycle = 1;; ++cycle) {
    std::string message = receive();
    if (std::size_t at = message.find("(unum "); at != std::string::npos)
      std::printf("unum: %d\n", std::atoi(message.c_str() + at + 6));
    std::fflush(stdout);
    if (cycle == exitAfter) {
      std::fprintf(stderr, "stand-in: leaves as asked\n");
      return 3;
    }
    if (cycle == crashAfter)
      std::abort();
    if (cycle == hangAfter)
      for (;;)
        pause();
    if (cycle == spinAfter)
      for (volatile unsigned long spin = 0;; spin = spin + 1) {
      }
    sendText("(syn)");
  }
}
