// The framework's own cycle, hot, over every recorded game in turn (each with its own player, as
// the player heard it): receive and parse the message, decode it, update the clock, the WorldModel
// and the AgentModel, run the localiser, predict the body, send. Each benchmark iteration plays
// all games once; the counters give the mean time per cycle and per stage in microseconds:
//   cycle      the whole cycle;
//   receive    BM_Cycle: the parser fed the message at once as the server link feeds it, without the link;
//              BM_CycleThroughLink: the link's update over a local TCP connection (syn composed and
//              sent, the frame read and parsed), system calls included;
//   models     the Cochlea, the clock, the WorldModel, the AgentModel's update and prediction;
//   localiser  the Kalman localiser's update.
// Setting a player up is not timed. For the instructions per cycle, see scripts/callgrind-cycle.
#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Localizer/Localizer.hh"
#include "PortableParser/PortableParser.hh"
#include "Socket/Socket.hh"
#include "Socket/SocketAddress.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "WorldModel/WorldModel.hh"

#include "support/RecordedGames.hh"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

typedef std::chrono::steady_clock Time;

enum Stage { RECEIVE, MODELS, LOCALISER, STAGES };

struct Timing {
  double seconds[STAGES] = {};
  long cycles = 0;
};

/// The server's end of a local TCP connection to the player's link.
class ServerEnd {
public:
  ServerEnd() {
    d_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (d_listener < 0 || bind(d_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(d_listener, 1) != 0 ||
        getsockname(d_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("no listening socket on 127.0.0.1");
    d_port = ntohs(address.sin_port);
  }
  ~ServerEnd() {
    hangUp();
    close(d_listener);
  }

  /// Gives the player's link a connection to this end (one at a time).
  void connect(nalt::AgentSocketComm& comm) {
    hangUp();
    comm.setSocket(wexo::Socket(AF_INET, SOCK_STREAM, 0));
    comm.setAddress(wexo::SocketAddress(AF_INET, d_port, std::string("127.0.0.1")));
    comm.getSocket().connect(comm.getAddress());
    comm.initConnection();
    d_connection = accept(d_listener, nullptr, nullptr);
    if (d_connection < 0)
      throw std::runtime_error("accept failed");
  }

  /// Writes one frame of the message, as the server does at the start of a cycle.
  void sendFrame(std::string const& payload) {
    d_frame.resize(4);
    auto size = static_cast<std::uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i)
      d_frame[i] = static_cast<char>(size >> (24 - 8 * i));
    d_frame += payload;
    for (std::size_t sent = 0; sent < d_frame.size();) {
      ssize_t n = write(d_connection, d_frame.data() + sent, d_frame.size() - sent);
      if (n <= 0)
        throw std::runtime_error("write to the player failed");
      sent += static_cast<std::size_t>(n);
    }
  }

  /// Reads away what the player has sent so far.
  void drain() {
    char buffer[4096];
    while (recv(d_connection, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
  }

private:
  void hangUp() {
    if (d_connection >= 0)
      close(d_connection);
    d_connection = -1;
  }

  int d_listener;
  int d_port;
  int d_connection = -1;
  std::string d_frame;
};

// The stages, kept out of line so that a profile shows each on its own.

[[gnu::noinline]] void parse(nalt::PortableParser& parser, std::string const& message) {
  parser.reset();
  std::size_t used = 0;
  parser.parse(reinterpret_cast<unsigned char const*>(message.data()), message.size(), used);
  parser.parse('\n');
}

[[gnu::noinline]] void exchange(nalt::AgentSocketComm& comm) {
  comm.update();
}

[[gnu::noinline]] void updateModels(nalt::rf<nalt::Predicate> const& message) {
  if (message)
    nalt::SCochlea::getInstance().update(message);
  else
    nalt::SCochlea::getInstance().update();
  nalt::SClock::getInstance().update();
  nalt::SWorldModel::getInstance().update();
  nalt::SAgentModel::getInstance().update();
}

[[gnu::noinline]] void localise() {
  nalt::Singleton<nalt::Localizer>::getInstance().update();
}

[[gnu::noinline]] void predictBody() {
  nalt::SAgentModel::getInstance().predict();
}

double seconds(Time::time_point from, Time::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

/// Every cycle of one game; through the link when server is given.
[[gnu::noinline]] void playGame(testsupport::RecordedGame const& game, ServerEnd* server, Timing& timing) {
  nalt::PortableParser parser;
  nalt::AgentSocketComm* comm = server ? &nalt::SAgentSocketComm::getInstance() : nullptr;
  for (auto const& message : game.messages) {
    if (server)
      server->sendFrame(message);
    Time::time_point t0 = Time::now();
    if (comm)
      exchange(*comm);
    else
      parse(parser, message);
    Time::time_point t1 = Time::now();
    updateModels(comm ? nalt::rf<nalt::Predicate>() : parser.getTop());
    Time::time_point t2 = Time::now();
    localise();
    Time::time_point t3 = Time::now();
    predictBody();
    Time::time_point t4 = Time::now();
    timing.seconds[RECEIVE] += seconds(t0, t1);
    timing.seconds[MODELS] += seconds(t1, t2) + seconds(t3, t4);
    timing.seconds[LOCALISER] += seconds(t2, t3);
    ++timing.cycles;
    if (server)
      server->drain();
  }
}

void run(benchmark::State& state, bool throughLink) {
  auto const& games = testsupport::recordedGames();
  std::unique_ptr<ServerEnd> server(throughLink ? new ServerEnd : nullptr);
  Timing timing;
  for (auto _ : state) {
    for (auto const& game : games) {
      state.PauseTiming();
      testsupport::startPlayer(game);
      if (server) {
        nalt::SAgentSocketComm::initialize();
        server->connect(nalt::SAgentSocketComm::getInstance());
      }
      state.ResumeTiming();
      playGame(game, server.get(), timing);
      state.PauseTiming();
      testsupport::stopPlayer();
      nalt::SAgentSocketComm::destroy();
      state.ResumeTiming();
    }
  }
  double perCycle = 1e6 / static_cast<double>(timing.cycles);
  double total = 0;
  char const* const names[STAGES] = {"receive", "models", "localiser"};
  for (int stage = 0; stage < STAGES; ++stage) {
    state.counters[names[stage]] = timing.seconds[stage] * perCycle;
    total += timing.seconds[stage];
  }
  state.counters["cycle"] = total * perCycle;
  state.SetItemsProcessed(timing.cycles);
  state.SetLabel("us per cycle; " + std::to_string(timing.cycles / state.iterations()) + " cycles of " +
                 std::to_string(games.size()) + " recordings per iteration");
}

void BM_Cycle(benchmark::State& state) {
  run(state, false);
}
BENCHMARK(BM_Cycle)->Unit(benchmark::kMillisecond);

void BM_CycleThroughLink(benchmark::State& state) {
  run(state, true);
}
BENCHMARK(BM_CycleThroughLink)->Unit(benchmark::kMillisecond);

} // namespace
