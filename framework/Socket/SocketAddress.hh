#ifndef NALT_SOCKETADDRESS_HH
#define NALT_SOCKETADDRESS_HH

#include <iosfwd>
#include <netinet/in.h>
#include <string>

namespace wexo {

/// An IPv4 address and port, laid out as the system's sockaddr_in.
class SocketAddress {
public:
  /// AF_INET, port 0, address 0.
  SocketAddress();
  SocketAddress(SocketAddress const& other);
  /// The port in host byte order; the address is stored as given (network byte order).
  SocketAddress(int family, int port, unsigned address);
  SocketAddress(int port, unsigned address);
  /// The address is resolved from the host name.
  SocketAddress(int family, int port, std::string const& host);
  SocketAddress(int port, std::string const& host);
  ~SocketAddress() { destroy(); }

  SocketAddress& operator=(SocketAddress const& other);
  void copy(SocketAddress const& other);
  void destroy() {}

  /// Resolves the host name and stores its first address; throws std::runtime_error with the
  /// resolver's error text when the name cannot be resolved.
  void NSLookup(std::string const& host);

  sockaddr_in const& get() const { return d_address; }

private:
  void init(int family, int port);

  sockaddr_in d_address;
};

/// Dotted address, ":" and the port.
std::ostream& operator<<(std::ostream& out, SocketAddress const& address);

} // namespace wexo

#endif
