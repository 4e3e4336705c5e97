/*
 * Wraps a system socket whose copies share one descriptor through a heap-allocated count. Copying
 * and assigning go through share, which adds a holder, and letting go runs through destroy, which
 * removes one. The count is a plain int, so all copies of one socket must stay within one thread.
 */
#include "Socket/Socket.hh"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace wexo {

Socket::Socket() : socket_handle(-1), d_holders(new int(1)) {}

Socket::Socket(int family, int type, int protocol) : socket_handle(-1), d_holders(nullptr) {
  socket_handle = ::socket(family, type, protocol);
  // The count is allocated only once the descriptor exists, so this throw leaves nothing to free.
  if (socket_handle == -1)
    throw std::runtime_error("error creating the socket");
  d_holders = new int(1);
  std::cerr << "Socket: " << socket_handle << std::endl;
}

Socket::Socket(Socket const& other) : socket_handle(-1), d_holders(nullptr) {
  share(other);
}

Socket& Socket::operator=(Socket const& other) {
  // Equal counts mean both already share one socket, or are the same object; destroying first
  // would then lose it.
  if (d_holders != other.d_holders) {
    destroy();
    share(other);
  }
  return *this;
}

Socket::~Socket() {
  destroy();
}

void Socket::share(Socket const& other) {
  socket_handle = other.socket_handle;
  d_holders = other.d_holders;
  // Null after the other was destroyed; the copy is then empty too.
  if (d_holders)
    ++*d_holders;
}

void Socket::destroy() {
  int* holders = d_holders;
  int handle = socket_handle;
  // Cleared before the count is looked at, so a second destroy, such as the destructor's, does
  // nothing.
  d_holders = nullptr;
  socket_handle = -1;
  if (!holders || --*holders > 0)
    return;
  delete holders;
  if (handle != -1) {
    ::shutdown(handle, SHUT_RDWR);
    ::close(handle);
  }
}

void Socket::connect(SocketAddress const& address) {
  assert(socket_handle != -1 && "socket_handle");
  if (::connect(socket_handle, reinterpret_cast<sockaddr const*>(&address.get()), sizeof(sockaddr_in)) == -1)
    throw std::runtime_error(std::strerror(errno));
}

unsigned Socket::read(char* buffer, unsigned length) {
  // May return fewer bytes than asked for; 0 means the peer closed its side.
  assert(socket_handle != -1 && "socket_handle");
  return static_cast<unsigned>(::read(socket_handle, buffer, length));
}

unsigned Socket::write(char const* data, unsigned length) {
  assert(socket_handle != -1 && "socket_handle");
  // A peer that has gone away must not take the process down with SIGPIPE.
  return static_cast<unsigned>(::send(socket_handle, data, length, MSG_NOSIGNAL));
}

void Socket::shutdown(int how) {
  assert(socket_handle != -1 && "socket_handle");
  ::shutdown(socket_handle, how);
}

} // namespace wexo
