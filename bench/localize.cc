// One cycle of perception on recorded server messages, as the main loop runs it: the parser fed
// byte by byte, the Cochlea, the clock, the WorldModel, the AgentModel and the Kalman localiser.
#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "Debugger/Debugger.hh"
#include "Localizer/KalmanLocalizer.hh"
#include "Parser/Parser.hh"
#include "PortableParser/PortableParser.hh"
#include "WorldModel/WorldModel.hh"

#include "support/TestData.hh"

#include <benchmark/benchmark.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The localiser asks whether to draw; nothing is drawn here.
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

struct Player {
  Player() {
    nalt::SConf::initialize();
    if (!nalt::SConf::getInstance().isLoaded())
      throw std::runtime_error("no built-in configuration");
    nalt::Parser::initialize();
    nalt::SDebugger::initialize<SilentDebugger>();
    nalt::SCochlea::initialize();
    nalt::SCochlea::getInstance().setTeamName("TeamA");
    nalt::SClock::initialize<nalt::RC3DClock>();
    nalt::SWorldModel::initialize();
    nalt::SAgentModel::initialize();
    nalt::SAgentModel::getInstance().setUnum(1);
    nalt::SAgentModel::getInstance().initBody();
    nalt::Singleton<nalt::Localizer>::initialize<nalt::KalmanLocalizer>();
    nalt::Singleton<nalt::Localizer>::getInstance().onBeam(new nalt::BeamEvent(Eigen::Vector3d(-10, 0, 0)));
  }

  ~Player() { nalt::Singleton<nalt::Localizer>::destroy(); }

  void decode(std::string const& message) {
    d_parser.reset();
    for (char c : message)
      d_parser.parse(static_cast<unsigned char>(c));
    d_parser.parse('\n');
    nalt::SCochlea::getInstance().update(d_parser.getTop());
    nalt::SClock::getInstance().update();
    nalt::SWorldModel::getInstance().update();
    nalt::SAgentModel::getInstance().update();
  }

  nalt::PortableParser d_parser;
};

void run(benchmark::State& state, std::vector<std::string> const& messages, bool localize) {
  Player player;
  nalt::Localizer& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  size_t next = 0;
  for (auto _ : state) {
    player.decode(messages[next]);
    if (localize)
      localizer.update();
    next = (next + 1) % messages.size();
  }
  state.SetLabel(std::to_string(messages.size()) + " messages");
}

// Every recorded message in turn (a third of them with vision): the mean time of a cycle.
void BM_LocalizeRecorded(benchmark::State& state) {
  run(state, testsupport::recordedPerceptions(), true);
}
BENCHMARK(BM_LocalizeRecorded);

// The same without the localiser: what the localiser adds is the difference.
void BM_DecodeModelsRecorded(benchmark::State& state) {
  run(state, testsupport::recordedPerceptions(), false);
}
BENCHMARK(BM_DecodeModelsRecorded);

// The recording with the most to see (corner flags, goal posts, ball, lines, another player).
void BM_LocalizeHeadSweep(benchmark::State& state) {
  run(state,
      testsupport::readLines(testsupport::dataPath(
          "samples/c-teamB-unum1-right-side-beforekickoff-beam-m10-0-headsweep-300.txt")),
      true);
}
BENCHMARK(BM_LocalizeHeadSweep);

} // namespace
