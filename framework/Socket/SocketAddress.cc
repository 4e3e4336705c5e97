/*
 * Fills a sockaddr_in from a port and either a numeric address or a host name. The constructors
 * run init first, because it wipes the whole structure, and only then set the address.
 */
#include "Socket/SocketAddress.hh"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <ostream>
#include <stdexcept>

namespace wexo {

SocketAddress::SocketAddress() {
  init(AF_INET, 0);
}

SocketAddress::SocketAddress(SocketAddress const& other) {
  copy(other);
}

SocketAddress::SocketAddress(int family, int port, unsigned address) {
  init(family, port);
  // No byte swap here, unlike the port: the caller supplies network order.
  d_address.sin_addr.s_addr = address;
}

SocketAddress::SocketAddress(int port, unsigned address) : SocketAddress(AF_INET, port, address) {}

SocketAddress::SocketAddress(int family, int port, std::string const& host) {
  init(family, port);
  NSLookup(host);
}

SocketAddress::SocketAddress(int port, std::string const& host) : SocketAddress(AF_INET, port, host) {}

SocketAddress& SocketAddress::operator=(SocketAddress const& other) {
  if (this != &other)
    copy(other);
  return *this;
}

void SocketAddress::copy(SocketAddress const& other) {
  std::memcpy(&d_address, &other.d_address, sizeof d_address);
}

void SocketAddress::init(int family, int port) {
  // Also clears the structure's padding, so no stray bytes reach the system.
  std::memset(&d_address, 0, sizeof d_address);
  d_address.sin_family = static_cast<sa_family_t>(family);
  // The cast keeps the low 16 bits, so the port must lie in 0 to 65535.
  d_address.sin_port = htons(static_cast<uint16_t>(port));
}

void SocketAddress::NSLookup(std::string const& host) {
  hostent* entry = gethostbyname(host.c_str());
  // A lookup that succeeds without a usable IPv4 address does not set h_errno, so NO_ADDRESS
  // supplies the text.
  if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list[0])
    throw std::runtime_error(hstrerror(entry ? NO_ADDRESS : h_errno));
  // Copied at once, since gethostbyname's result is static storage that a later lookup overwrites.
  // Family and port stay as they were.
  std::memcpy(&d_address.sin_addr, entry->h_addr_list[0], sizeof d_address.sin_addr);
}

std::ostream& operator<<(std::ostream& out, SocketAddress const& address) {
  char text[INET_ADDRSTRLEN];
  if (inet_ntop(AF_INET, &address.get().sin_addr, text, sizeof text))
    out << text;
  else
    out.setstate(std::ios::badbit);
  return out << ":" << ntohs(address.get().sin_port);
}

} // namespace wexo
