#ifndef TESTS_SUPPORT_VISUALISER_HH
#define TESTS_SUPPORT_VISUALISER_HH

#include <netinet/in.h>
#include <string>
#include <vector>

namespace testsupport {

/// The visualiser's place: a UDP socket on 127.0.0.1, on a port the system picks, that keeps what
/// arrives.
class Visualiser {
public:
  Visualiser();
  ~Visualiser();

  Visualiser(Visualiser const&) = delete;
  Visualiser& operator=(Visualiser const&) = delete;

  /// The port to send to on 127.0.0.1, as text (as the debugger's "-vp" takes it).
  std::string port() const;

  /// Every datagram that has arrived since the last call, in order. A marker sent after them from
  /// this thread shows where they end: loopback datagrams from one thread arrive in the order they
  /// were sent. A marker that never comes fails the test instead of hanging it.
  std::vector<std::string> received();

private:
  int d_socket;
  sockaddr_in d_address;
};

} // namespace testsupport

#endif
