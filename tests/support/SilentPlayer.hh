#ifndef TESTS_SUPPORT_SILENTPLAYER_HH
#define TESTS_SUPPORT_SILENTPLAYER_HH

#include "Debugger/Debugger.hh"

#include <string>

namespace nalt {
class PortableParser;
}

// Needs no test framework: the benchmarks and tools use it too.

namespace testsupport {

/// The debugger of a player without a visualiser: never enabled, so nothing is ever drawn.
class SilentDebugger : public nalt::Debugger {
public:
  void init(int, char**) override {}
  void start() override {}
  void reDraw() override {}
  void debug(std::string const&) override {}
  void plot(std::string const&, float) override {}
  void draw(nalt::rf<nalt::Shape>) override {}
  void drawForPeriod(nalt::rf<nalt::Shape>, double) override {}
  void drawUntil(nalt::rf<nalt::Shape>, double) override {}
  bool isEnabled() const override { return false; }
  bool isVerbose() const override { return false; }
  void setVerbose(bool) override {}
};

/// The process-wide objects of shirt unum as start-up leaves them, around the configuration already
/// in place: the parser, a SilentDebugger, the Cochlea, the clock, the WorldModel, the AgentModel
/// with its body and the Kalman localiser. Where team is given, the Cochlea and the WorldModel know
/// the team's name. Replaces whatever was there.
void startSilentPlayer(unsigned unum, std::string const& team = "");

/// The start of a cycle as the main loop runs it: the server's message fed to the parser at once,
/// as the server link feeds it, then the Cochlea, the clock, the WorldModel and the AgentModel
/// updated. The localiser and the body's prediction are the caller's.
void perceive(nalt::PortableParser& parser, std::string const& message);

} // namespace testsupport

#endif
