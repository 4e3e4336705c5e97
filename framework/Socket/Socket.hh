#ifndef NALT_SOCKET_HH
#define NALT_SOCKET_HH

#include "Socket/SocketAddress.hh"

namespace wexo {

/// A socket descriptor shared by every copy; the last holder shuts it down and closes it.
class Socket {
public:
  /// No socket (descriptor -1).
  Socket();
  /// Opens a new descriptor; throws std::runtime_error "error creating the socket" on failure.
  Socket(int family, int type, int protocol);
  Socket(Socket const& other);
  Socket& operator=(Socket const& other);
  ~Socket();

  /// Lets go of the descriptor; the last holder shuts it down and closes it. Leaves no socket behind.
  void destroy();

  /// Throws std::runtime_error with the system's error text when the connection fails.
  void connect(SocketAddress const& address);

  /// The system's read and write; a failure comes back as the all-ones value, errno tells why.
  /// Writing never raises SIGPIPE: a closed peer is an EPIPE failure like any other.
  unsigned read(char* buffer, unsigned length);
  unsigned write(char const* data, unsigned length);

  void shutdown(int how);

  /// The descriptor, -1 when there is no socket.
  int getHandle() const { return socket_handle; }

private:
  void share(Socket const& other);

  int socket_handle;
  int* d_holders;
};

} // namespace wexo

#endif
