#ifndef TESTS_SUPPORT_RECORDEDGAMES_HH
#define TESTS_SUPPORT_RECORDEDGAMES_HH

#include <string>
#include <vector>

namespace testsupport {

/// One recording of tests/data/samples as one player heard it: the messages of one file, in order.
struct RecordedGame {
  std::string file;
  std::string team;
  unsigned unum;
  /// Recorded after a beam to (-10, 0) facing the opponents' goal.
  bool beamed;
  std::vector<std::string> messages;
};

/// Every recorded player's messages (not the monitor recordings), file by file in name order.
/// Needs no test framework: the benchmarks and tools use it too.
std::vector<RecordedGame> const& recordedGames();

/// The process-wide objects of the player of the game, as start-up and the handshake leave them: the
/// built-in configuration, the Cochlea, the clock, the WorldModel, the AgentModel with its body, a
/// debugger that draws nothing and the Kalman localiser (beamed where the recording was). Replaces
/// whatever was there; throws std::runtime_error when the configuration cannot be read.
void startPlayer(RecordedGame const& game);

/// Ends the localiser of startPlayer.
void stopPlayer();

} // namespace testsupport

#endif
