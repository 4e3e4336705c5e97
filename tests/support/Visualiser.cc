/*
 * Collects UDP datagrams on the loopback interface. The constructor binds a socket and keeps its
 * address, which port gives to senders and to which received sends its own marker. received then
 * reads until that marker turns up, so it need not wait for silence.
 */
#include "support/Visualiser.hh"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace testsupport {

Visualiser::Visualiser() : d_socket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)), d_address{} {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // A datagram that never comes fails the test instead of hanging it.
  timeval timeout{10, 0};
  setsockopt(d_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  // Room for every datagram of a redraw of many shapes.
  int buffer = 4 << 20;
  setsockopt(d_socket, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  // Port 0 in the zeroed address lets the system choose; getsockname then writes the chosen port
  // back.
  if (bind(d_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      getsockname(d_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    ADD_FAILURE() << "no UDP socket on 127.0.0.1";
  d_address = address;
}

Visualiser::~Visualiser() {
  close(d_socket);
}

std::string Visualiser::port() const {
  return std::to_string(ntohs(d_address.sin_port));
}

std::vector<std::string> Visualiser::received() {
  int marker = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sendto(marker, "marker", 6, 0, reinterpret_cast<sockaddr const*>(&d_address), sizeof d_address);
  close(marker);
  std::vector<std::string> datagrams;
  // Larger than the biggest UDP payload over IPv4 (65507 bytes), so recv cuts nothing off.
  std::vector<char> buffer(65536);
  for (;;) {
    ssize_t size = recv(d_socket, buffer.data(), buffer.size(), 0);
    // After 10 s without a datagram; what came before is still returned.
    if (size < 0) {
      ADD_FAILURE() << "the marker datagram did not arrive";
      break;
    }
    std::string datagram(buffer.data(), static_cast<std::size_t>(size));
    if (datagram == "marker")
      break;
    datagrams.push_back(datagram);
  }
  return datagrams;
}

} // namespace testsupport
