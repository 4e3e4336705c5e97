// The built program on the league's own server (skipped when none is installed).
#include "Conf/Conf.hh"
#include "support/LeagueServer.hh"
#include "support/ProgramRun.hh"

#include <Eigen/Core>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

/// The first message of a monitor that connects now: the server's full scene, robots included.
std::string sceneFromMonitor(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval timeout{5, 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string message;
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    auto readAll = [s](char* out, std::size_t size) {
      for (std::size_t got = 0; got < size;) {
        ssize_t n = read(s, out + got, size - got);
        if (n <= 0)
          return false;
        got += static_cast<std::size_t>(n);
      }
      return true;
    };
    unsigned char length[4];
    if (readAll(reinterpret_cast<char*>(length), 4)) {
      std::uint32_t size = std::uint32_t(length[0]) << 24 | std::uint32_t(length[1]) << 16 |
                           std::uint32_t(length[2]) << 8 | length[3];
      message.resize(size);
      if (!readAll(message.data(), size))
        message.clear();
    }
  }
  close(s);
  return message;
}

/// Where the scene puts the one robot's torso (field frame of the left team): the translation of the
/// transform two levels above its body mesh.
std::optional<Eigen::Vector3d> torsoPosition(std::string const& scene) {
  std::size_t mesh = scene.find("models/naobody");
  if (mesh == std::string::npos)
    return std::nullopt;
  std::size_t inner = scene.rfind("(SLT ", mesh);
  if (inner == std::string::npos || inner == 0)
    return std::nullopt;
  std::size_t outer = scene.rfind("(SLT ", inner - 1);
  if (outer == std::string::npos)
    return std::nullopt;
  std::istringstream numbers(scene.substr(outer + 5));
  double m[16];
  for (double& value : m)
    if (!(numbers >> value))
      return std::nullopt;
  return Eigen::Vector3d(m[12], m[13], m[14]);
}

TEST(ProgramRealServer, BeamsToItsPlaceBeforeKickOff) {
  if (std::string why = testsupport::LeagueServer::missing(); !why.empty())
    GTEST_SKIP() << why;
  // Real time, as in a game: the player beams every cycle before the kick-off, and at the thousands of
  // cycles a second of sync mode the server often aborts in its beam (a rotation that is no longer
  // orthogonal) within seconds.
  testsupport::LeagueServer server(false);
  // Shirt 7 of the shipped configuration stands at (-4, 3.5) before any kick-off.
  Eigen::Vector3d const place(-4, 3.5, 0);
  testsupport::BackgroundProcess player(VORNAGENT_PROGRAM,
                                        {"-h", "127.0.0.1", "-p", std::to_string(server.agentPort()), "-m",
                                         std::to_string(server.monitorPort()), "-u", "7", "-t", "TeamA", "-c",
                                         nalt::Conf::builtinFile()});

  std::optional<Eigen::Vector3d> torso;
  auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline && player.running()) {
    torso = torsoPosition(sceneFromMonitor(server.monitorPort()));
    if (torso && (torso->head<2>() - place.head<2>()).norm() < 0.1)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  bool const stillPlaying = player.running();
  testsupport::ProcessResult result = player.stop();
  std::string const serverLog = server.log();
  SCOPED_TRACE("player output:\n" + result.out + "\nplayer errors:\n" + result.err.substr(0, 2000) +
               "\nserver log (end):\n" +
               serverLog.substr(serverLog.size() - std::min<std::size_t>(serverLog.size(), 3000)));
  ASSERT_TRUE(stillPlaying);
  ASSERT_TRUE(torso) << "the monitor showed no robot";
  EXPECT_NEAR(place.x(), torso->x(), 0.1);
  EXPECT_NEAR(place.y(), torso->y(), 0.1);
  EXPECT_EQ(0u, result.out.find("unum: 7\n"));
}

} // namespace
