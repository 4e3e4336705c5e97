#ifndef TESTS_SUPPORT_LINK_HH
#define TESTS_SUPPORT_LINK_HH

#include "Socket/TimeVal.hh"
#include "SocketComm/SocketComm.hh"
#include "support/StandInServer.hh"

namespace testsupport {

/// A clock that moves on by a fixed step every time it is read, so that silence can be waited
/// out without sleeping.
struct SteppingClock {
  long d_micros = 1000L * 1000000L;
  long d_step = 1000000L;
  long d_last = 0;

  wexo::TimeVal read() {
    d_last = d_micros;
    d_micros += d_step;
    return wexo::TimeVal(d_last / 1000000L, d_last % 1000000L);
  }
};

/// Connects the link to the stand-in server as start-up would and makes it read time from clock.
/// A receive that waits for data which never comes fails the test (through the clock's silence
/// limit, after about ten seconds with the clock's own step) instead of hanging it.
void connectLink(nalt::SocketComm& comm, StandInServer const& server, SteppingClock& clock);

} // namespace testsupport

#endif
