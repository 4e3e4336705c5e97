// Parsing of recorded server messages, each fed to the parser at once as the server link feeds it.
#include "PortableParser/PortableParser.hh"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

/// Every recorded server message (not the monitor recordings), one per entry.
std::vector<std::string> const& recordedMessages() {
  static std::vector<std::string> const messages = [] {
    std::vector<std::string> files;
    for (auto const& entry : std::filesystem::directory_iterator(NALT_TEST_DATA_DIR "/samples")) {
      std::string name = entry.path().filename().string();
      if (entry.path().extension() == ".txt" && name.rfind("monitor", 0) != 0)
        files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> all;
    for (auto const& file : files) {
      std::ifstream in(file, std::ios::binary);
      for (std::string line; std::getline(in, line);)
        if (!line.empty())
          all.push_back(line + "\n"); // the link ends each payload with a line feed
    }
    return all;
  }();
  return messages;
}

void parseInto(nalt::PortableParser& parser, std::string const& message) {
  parser.reset();
  std::size_t used = 0;
  parser.parse(reinterpret_cast<unsigned char const*>(message.data()), message.size(), used);
  benchmark::DoNotOptimize(parser.getTop().get());
}

void run(benchmark::State& state, std::vector<std::string> const& messages) {
  if (messages.empty()) {
    state.SkipWithError("no recorded messages");
    return;
  }
  nalt::Parser::initialize();
  nalt::PortableParser parser;
  size_t next = 0;
  int64_t bytes = 0;
  for (auto _ : state) {
    std::string const& message = messages[next];
    parseInto(parser, message);
    bytes += static_cast<int64_t>(message.size());
    next = next + 1 == messages.size() ? 0 : next + 1;
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(state.iterations());
}

/// One message per iteration, cycling through all recordings.
void BM_ParseRecordedMessage(benchmark::State& state) {
  run(state, recordedMessages());
}
BENCHMARK(BM_ParseRecordedMessage);

/// The longest recorded message (a full view with players and lines).
void BM_ParseLongestMessage(benchmark::State& state) {
  auto const& all = recordedMessages();
  std::vector<std::string> longest;
  if (!all.empty())
    longest.push_back(
        *std::max_element(all.begin(), all.end(),
                          [](std::string const& a, std::string const& b) { return a.size() < b.size(); }));
  run(state, longest);
}
BENCHMARK(BM_ParseLongestMessage);

} // namespace
