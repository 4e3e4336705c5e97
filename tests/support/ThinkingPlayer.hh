#ifndef TESTS_SUPPORT_THINKINGPLAYER_HH
#define TESTS_SUPPORT_THINKINGPLAYER_HH

#include "PortableParser/PortableParser.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "VornAgent/VornAgent.hh"

#include <memory>
#include <string>

// Needs no test framework: the benchmarks use it too.

namespace testsupport {

/// The player's whole cycle on recorded server messages, as the main loop runs it, with a link to no
/// server: the byte-by-byte parse, the Cochlea, the clock, the WorldModel, the AgentModel, the Kalman
/// localiser and think with the trees of a configuration (tests/data/teamplay/team.xml unless one is
/// given: beaming, holding the formation through the foot-locus gait, broadcasting and, on the
/// goalkeeper, assigning roles). What a cycle queues is dropped.
class ThinkingPlayer {
public:
  explicit ThinkingPlayer(unsigned unum, std::string const& conf = "");
  ~ThinkingPlayer();

  /// The cycle up to think: perception, localiser, the body's prediction.
  void perceive(std::string const& message);
  /// The decision; the messages it queued are dropped. With sent, their text as the link would send
  /// it is appended there first.
  void think(std::string* sent = nullptr);
  void cycle(std::string const& message) {
    perceive(message);
    think();
  }

  vorn::VornAgent& agent() { return *d_agent; }

private:
  nalt::PortableParser d_parser;
  std::unique_ptr<vorn::VornAgent> d_agent;
};

} // namespace testsupport

#endif
