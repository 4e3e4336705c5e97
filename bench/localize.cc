// One cycle of perception on recorded server messages, as the main loop runs it: the parser fed
// the message at once, the Cochlea, the clock, the WorldModel, the AgentModel and the Kalman localiser.
#include "Localizer/KalmanLocalizer.hh"
#include "PortableParser/PortableParser.hh"

#include "support/BenchScene.hh"
#include "support/SilentPlayer.hh"
#include "support/TestData.hh"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// Shirt 1 of TeamA beamed to (-10, 0), where the recorded players were. The localiser asks whether
// to draw; nothing is drawn here.
struct Player {
  Player() { scene.localizer().onBeam(new nalt::BeamEvent(Eigen::Vector3d(-10, 0, 0))); }

  void decode(std::string const& message) { testsupport::perceive(d_parser, message); }

  benchsupport::BenchScene scene{1, "", "TeamA"};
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

// The local frame alone (every object's local estimate, and whether an object in view went
// unseen), in the state the recorded messages leave, every one of them localised in turn.
void BM_LocalFrame(benchmark::State& state) {
  Player player;
  auto* kalman = dynamic_cast<nalt::KalmanLocalizer*>(&nalt::Singleton<nalt::Localizer>::getInstance());
  if (!kalman) {
    state.SkipWithError("the player has no Kalman localiser");
    return;
  }
  for (std::string const& message : testsupport::recordedPerceptions()) {
    player.decode(message);
    kalman->update();
  }
  for (auto _ : state)
    kalman->globalToLocal();
}
BENCHMARK(BM_LocalFrame);

} // namespace
