#ifndef TESTSUPPORT_LEAGUESERVER_HH
#define TESTSUPPORT_LEAGUESERVER_HH

// The league's server for tests that need it lives with the trial tool; tests name it here too.
#include "trials/LeagueServer.hh"

namespace testsupport {

using trials::LeagueServer;

} // namespace testsupport

#endif
