// Writes every estimate the localiser gives over the recorded games, cycle by cycle, or compares
// them with such a trace: a change meant to leave the results alone (a faster cycle, say) is shown
// to do so by a trace written before it and compared after it.
//
//   trace_estimates write FILE      the trace of this build
//   trace_estimates compare FILE    this build against FILE; fails on a difference above 1e-9
#include "AgentModel/AgentModel.hh"
#include "Localizer/KalmanLocalizer.hh"
#include "PortableParser/PortableParser.hh"
#include "support/RecordedGames.hh"
#include "support/SilentPlayer.hh"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

double const tolerance = 1e-9;

/// The values in order, written to the file or compared with the file's.
class Trace {
public:
  Trace(std::string const& path, bool write)
      : d_write(write), d_file(path, write ? std::ios::out | std::ios::binary | std::ios::trunc
                                           : std::ios::in | std::ios::binary) {}

  bool ok() const { return static_cast<bool>(d_file); }

  /// Where the values that follow come from, for the report.
  void at(std::string const& game, int cycle, std::string const& object) {
    d_game = &game;
    d_cycle = cycle;
    d_object = &object;
  }

  void value(double x, char const* what) {
    ++d_count;
    if (d_write) {
      d_file.write(reinterpret_cast<char const*>(&x), sizeof x);
      return;
    }
    double recorded;
    if (!d_file.read(reinterpret_cast<char*>(&recorded), sizeof recorded)) {
      d_short = true;
      return;
    }
    // Non-finite values must be the same non-finite values.
    bool same = std::isnan(x) ? std::isnan(recorded) : x == recorded;
    double difference = same ? 0 : std::abs(x - recorded);
    if (!same && !(difference <= d_largest)) {
      d_largest = std::isnan(difference) ? INFINITY : difference;
      d_where = *d_game + " cycle " + std::to_string(d_cycle) + " " + *d_object + " " + what + ": " +
                std::to_string(recorded) + " before, " + std::to_string(x) + " now";
    }
  }

  template <class Matrix>
  void values(Matrix const& m, char const* what) {
    for (Eigen::Index i = 0; i < m.size(); ++i)
      value(m(i), what);
  }

  void distribution(nalt::Distribution const& d, char const* what) {
    values(d.getMu(), what);
    values(d.getSigma(), what);
  }

  /// Prints the outcome of a comparison; true when every value is within the tolerance.
  bool report() {
    double extra;
    bool longer = static_cast<bool>(d_file.read(reinterpret_cast<char*>(&extra), sizeof extra));
    std::cout << d_count << " values compared; largest difference " << d_largest;
    if (d_largest > 0)
      std::cout << " (" << d_where << ")";
    std::cout << "\n";
    if (d_short || longer)
      std::cout << "the trace has " << (d_short ? "fewer" : "more") << " values than this build gives\n";
    return d_largest <= tolerance && !d_short && !longer;
  }

private:
  bool d_write;
  std::fstream d_file;
  long d_count = 0;
  double d_largest = 0;
  bool d_short = false;
  std::string d_where;
  std::string const* d_game = nullptr;
  int d_cycle = 0;
  std::string const* d_object = nullptr;
};

void traceEstimates(Trace& trace, std::string const& game, int cycle) {
  static std::string const frames = "frames";
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  trace.at(game, cycle, frames);
  trace.values(localizer.getGlobalTransformation().matrix(), "G");
  trace.values(localizer.getLocalTransformation().matrix(), "L");
  for (auto const& object : localizer.getObjects()) {
    trace.at(game, cycle, object->name);
    trace.distribution(*object->globalDistribution, "global");
    trace.distribution(*object->localDistribution, "local");
    trace.distribution(*object->observation, "observation");
    trace.distribution(*object->globalObservation, "global observation");
    trace.value(object->visible, "visible");
    if (object->dynamic)
      trace.value(static_cast<nalt::DynamicObjectInfo const&>(*object).alive, "alive");
    if (object->isPlayer) {
      auto const& player = static_cast<nalt::PlayerInfo const&>(*object);
      for (int part = 0; part < 4; ++part) {
        trace.values(player.bodyPartsLocal[part], "body part local");
        trace.values(player.bodyPartsGlobal[part], "body part global");
        trace.value(player.bodyPartSeen[part], "body part seen");
      }
      trace.values(player.facing, "facing");
      trace.value(player.lying, "lying");
    }
  }
}

/// One cycle as the main loop runs it, the message parsed as the server link feeds it.
void cycle(nalt::PortableParser& parser, std::string const& message) {
  testsupport::perceive(parser, message);
  nalt::Singleton<nalt::Localizer>::getInstance().update();
  nalt::SAgentModel::getInstance().predict();
}

} // namespace

int main(int argc, char** argv) {
  char const* const usage = " write|compare FILE\n"
                            "  write FILE    record every estimate over the recorded games\n"
                            "  compare FILE  replay them and fail where one differs by more than 1e-9\n";
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << "usage: " << argv[0] << usage;
    return 0;
  }
  if (argc != 3 || (std::strcmp(argv[1], "write") != 0 && std::strcmp(argv[1], "compare") != 0)) {
    std::cerr << "usage: " << argv[0] << usage;
    return 2;
  }
  Trace trace(argv[2], std::strcmp(argv[1], "write") == 0);
  if (!trace.ok()) {
    std::cerr << argv[0] << ": cannot open " << argv[2] << "\n";
    return 2;
  }

  int cycles = 0;
  auto const& games = testsupport::recordedGames();
  // Each game as its player heard it; then each played twice over by one player, so that the clock
  // runs backwards once and stands still until it has caught up.
  for (int times : {1, 2}) {
    for (auto const& game : games) {
      std::string const name = game.file + (times == 2 ? " (twice)" : "");
      testsupport::startPlayer(game);
      nalt::PortableParser parser;
      int line = 0;
      for (int pass = 0; pass < times; ++pass)
        for (auto const& message : game.messages) {
          cycle(parser, message);
          traceEstimates(trace, name, ++line);
          ++cycles;
        }
      testsupport::stopPlayer();
    }
  }

  if (std::strcmp(argv[1], "write") == 0) {
    std::cout << cycles << " cycles of " << games.size() << " recordings written to " << argv[2] << "\n";
    return 0;
  }
  std::cout << cycles << " cycles of " << games.size() << " recordings: ";
  return trace.report() ? 0 : 1;
}
