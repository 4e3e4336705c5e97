// Writes what the player sends in every cycle over the recorded messages, or compares it with such a
// trace: a change meant to leave the player's decisions alone (a faster cycle, another way of
// building the program) is shown to do so by a trace written before it and compared after it.
// Several shirts play on the team trees of the tests, the shipped configuration and the trials' own,
// each three times over the recordings (the second and third pass start from where the first left
// the behaviours).
//
//   trace_effectors write FILE      the trace of this build
//   trace_effectors compare FILE    this build against FILE; fails on any byte that differs
#include "support/TestData.hh"
#include "support/ThinkingPlayer.hh"

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

/// A configuration (under tests/data) and the shirts that play it.
struct Run {
  char const* conf;
  std::vector<unsigned> shirts;
};

Run const s_runs[] = {
    {"teamplay/team.xml", {1, 2, 5, 8, 10}},
    {"../../conf/conf.xml", {1, 2, 5, 8, 10}},
    {"../../conf/trials/standing-team.xml", {1, 2, 5, 10}},
    {"../../conf/trials/getup-front.xml", {2}},
    {"../../conf/trials/getup-back.xml", {2}},
    {"../../conf/trials/getup-side.xml", {2}},
    {"../../conf/trials/kick.xml", {2}},
    {"../../conf/trials/turn.xml", {2}},
};

constexpr int s_passes = 3;

} // namespace

int main(int argc, char** argv) {
  char const* const usage = " write|compare FILE\n"
                            "  write FILE    record what every cycle sends over the recorded messages\n"
                            "  compare FILE  replay them and fail where a cycle sends other bytes\n";
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << "usage: " << argv[0] << usage;
    return 0;
  }
  bool const write = argc == 3 && std::strcmp(argv[1], "write") == 0;
  if (argc != 3 || (!write && std::strcmp(argv[1], "compare") != 0)) {
    std::cerr << "usage: " << argv[0] << usage;
    return 2;
  }
  std::fstream file(argv[2], write ? std::ios::out | std::ios::trunc : std::ios::in);
  if (!file) {
    std::cerr << argv[0] << ": cannot open " << argv[2] << "\n";
    return 2;
  }

  std::vector<std::string> const messages = testsupport::recordedPerceptions();
  long cycles = 0;
  long differing = 0;
  std::string first;
  std::string sent;
  std::string recorded;
  for (Run const& run : s_runs)
    for (unsigned shirt : run.shirts) {
      testsupport::ThinkingPlayer player(shirt, testsupport::dataPath(run.conf));
      std::string const label = std::string(run.conf) + " shirt " + std::to_string(shirt);
      for (int pass = 0; pass < s_passes; ++pass)
        for (std::size_t i = 0; i < messages.size(); ++i) {
          player.perceive(messages[i]);
          sent.clear();
          player.think(&sent);
          ++cycles;
          if (write) {
            file << sent << '\n';
            continue;
          }
          if (!std::getline(file, recorded))
            recorded = "(the trace ends here)";
          if (recorded != sent && differing++ == 0)
            first = label + ", pass " + std::to_string(pass + 1) + ", message " + std::to_string(i + 1) +
                    ":\n  before: " + recorded + "\n  now:    " + sent;
        }
    }

  if (write) {
    std::cout << cycles << " cycles written to " << argv[2] << "\n";
    return file ? 0 : 1;
  }
  bool const longer = static_cast<bool>(std::getline(file, recorded));
  std::cout << cycles << " cycles compared; " << differing << " differ\n";
  if (differing > 0)
    std::cout << "first: " << first << "\n";
  if (longer)
    std::cout << "the trace has more cycles than this build plays\n";
  return differing == 0 && !longer ? 0 : 1;
}
