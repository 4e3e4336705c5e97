#include "support/Link.hh"

#include "Socket/Socket.hh"
#include "Socket/SocketAddress.hh"

#include <string>
#include <sys/socket.h>

namespace testsupport {

void connectLink(nalt::SocketComm& comm, StandInServer const& server, SteppingClock& clock) {
  comm.setSocket(wexo::Socket(AF_INET, SOCK_STREAM, 0));
  comm.setAddress(wexo::SocketAddress(AF_INET, server.port(), std::string("127.0.0.1")));
  comm.getSocket().connect(comm.getAddress());
  comm.initConnection();
  comm.setTimeSource([&clock] { return clock.read(); });
}

} // namespace testsupport
