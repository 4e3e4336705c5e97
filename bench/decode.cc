// One cycle's perception work on recorded server messages: the parser fed the message at once as the
// server link feeds it, then the Cochlea's decoding.
#include "Cochlea/Cochlea.hh"
#include "Parser/Parser.hh"
#include "PortableParser/PortableParser.hh"

#include "support/TestData.hh"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

struct Decoder {
  Decoder() {
    nalt::Parser::initialize();
    cochlea.setTeamName("TeamA");
    // The aliases the body model registers for the server's joint perceptors.
    char const* const aliases[][2] = {
        {"hj1", "head1"},  {"hj2", "head2"},  {"raj1", "rarm1"}, {"raj2", "rarm2"}, {"raj3", "rarm3"},
        {"raj4", "rarm4"}, {"laj1", "larm1"}, {"laj2", "larm2"}, {"laj3", "larm3"}, {"laj4", "larm4"},
        {"rlj1", "rleg1"}, {"rlj2", "rleg2"}, {"rlj3", "rleg3"}, {"rlj4", "rleg4"}, {"rlj5", "rleg5"},
        {"rlj6", "rleg6"}, {"llj1", "lleg1"}, {"llj2", "lleg2"}, {"llj3", "lleg3"}, {"llj4", "lleg4"},
        {"llj5", "lleg5"}, {"llj6", "lleg6"}};
    for (auto const& alias : aliases)
      cochlea.setTranslation(alias[0], alias[1]);
  }

  void decode(std::string const& message) {
    parser.reset();
    std::size_t used = 0;
    parser.parse(reinterpret_cast<unsigned char const*>(message.data()), message.size(), used);
    parser.parse('\n');
    cochlea.update(parser.getTop());
  }

  nalt::PortableParser parser;
  nalt::Cochlea cochlea;
};

void run(benchmark::State& state, std::vector<std::string> const& messages) {
  Decoder decoder;
  size_t next = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    decoder.decode(messages[next]);
    bytes += messages[next].size();
    next = (next + 1) % messages.size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.SetLabel(std::to_string(messages.size()) + " messages");
}

// Every recorded message in turn: the time per iteration is the mean per message.
void BM_DecodeRecorded(benchmark::State& state) {
  run(state, testsupport::recordedPerceptions());
}
BENCHMARK(BM_DecodeRecorded);

// Only the messages with vision (every third cycle), the heaviest ones.
void BM_DecodeWithVision(benchmark::State& state) {
  std::vector<std::string> messages;
  for (auto const& m : testsupport::recordedPerceptions())
    if (m.find("(See ") != std::string::npos)
      messages.push_back(m);
  run(state, messages);
}
BENCHMARK(BM_DecodeWithVision);

void BM_DecodeWithoutVision(benchmark::State& state) {
  std::vector<std::string> messages;
  for (auto const& m : testsupport::recordedPerceptions())
    if (m.find("(See ") == std::string::npos)
      messages.push_back(m);
  run(state, messages);
}
BENCHMARK(BM_DecodeWithoutVision);

} // namespace
