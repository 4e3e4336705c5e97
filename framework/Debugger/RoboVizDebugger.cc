// Set-up of the visualiser output: options, socket and the redraw hook.
#include "Debugger/RoboVizDebugger.hh"

#include "HumanoidAgent/HumanoidAgent.hh"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nalt {

namespace {

std::string localHostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0)
    return "localhost";
  return name;
}

} // namespace

RoboVizDebugger::RoboVizDebugger()
    : d_host(localHostName()), d_port("32769"), d_enabled(false), d_verbose(false), d_sockfd(-1),
      d_p(nullptr), d_addresses(nullptr) {}

RoboVizDebugger::~RoboVizDebugger() {
  d_thinkEnd.disconnect();
  closeSocket();
}

void RoboVizDebugger::init(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!argv[i])
      continue;
    bool host = std::strcmp(argv[i], "-vh") == 0;
    if (!host && std::strcmp(argv[i], "-vp") != 0)
      continue;
    if (i + 1 >= argc || !argv[i + 1]) {
      std::cerr << "(RoboVizDebugger::init) " << argv[i] << " needs a value; ignored" << std::endl;
      break;
    }
    // No host or port starts with '-': that is the next option, and the value was left out.
    if (argv[i + 1][0] == '-') {
      std::cerr << "(RoboVizDebugger::init) " << argv[i] << " needs a value, not the option " << argv[i + 1]
                << "; ignored" << std::endl;
      continue;
    }
    (host ? d_host : d_port) = argv[++i];
  }
}

void RoboVizDebugger::start() {
  if (d_enabled)
    return;
  closeSocket();

  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  int error = getaddrinfo(d_host.c_str(), d_port.c_str(), &hints, &d_addresses);
  if (error != 0) {
    d_addresses = nullptr;
    std::cerr << "getaddrinfo:" << gai_strerror(error) << std::endl;
    return;
  }

  for (d_p = d_addresses; d_p; d_p = d_p->ai_next) {
    d_sockfd = socket(d_p->ai_family, d_p->ai_socktype | SOCK_CLOEXEC, d_p->ai_protocol);
    if (d_sockfd != -1)
      break;
    std::perror("socket");
  }
  if (!d_p) {
    std::cerr << "Failed to bind socket\n" << std::endl;
    closeSocket();
    return;
  }

  // Not connected: every datagram names the destination, so an absent visualiser never turns
  // into errors on later sends.
  std::cerr << "RoboVizDebugger connected!" << std::endl;
  d_thinkEnd = HumanoidAgent::think_end_signal.connect(sigc::mem_fun(*this, &RoboVizDebugger::onThinkEnd));
  d_enabled = true;
}

void RoboVizDebugger::closeSocket() {
  if (d_sockfd != -1)
    ::close(d_sockfd);
  d_sockfd = -1;
  if (d_addresses)
    freeaddrinfo(d_addresses);
  d_addresses = nullptr;
  d_p = nullptr;
}

void RoboVizDebugger::send(RoboVizDatagram const& datagram) {
  if (d_sockfd == -1 || !d_p)
    return;
  // A lost datagram only costs one frame's drawing: the result is not looked at.
  (void)sendto(d_sockfd, datagram.data(), datagram.size(), 0, d_p->ai_addr, d_p->ai_addrlen);
}

} // namespace nalt
