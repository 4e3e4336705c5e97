#include "Debugger/RoboVizDebugger.hh"
#include "HumanoidAgent/HumanoidAgent.hh"
#include "WorldModel/WorldModel.hh"
#include "support/Perception.hh"
#include "support/PlayerModels.hh"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

using nalt::rf;
using nalt::RoboVizDebugger;
using nalt::Shape;

namespace {

/// The visualiser's place: a UDP socket on 127.0.0.1 that keeps what arrives.
class Visualiser {
public:
  Visualiser() : d_socket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // A datagram that never comes fails the test instead of hanging it.
    timeval timeout{10, 0};
    setsockopt(d_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (bind(d_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(d_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      ADD_FAILURE() << "no UDP socket on 127.0.0.1";
    d_address = address;
  }
  ~Visualiser() { close(d_socket); }

  std::string port() const { return std::to_string(ntohs(d_address.sin_port)); }

  /// Every datagram that has arrived, in order. A marker sent after them from this thread shows
  /// where they end: loopback datagrams from one thread arrive in the order they were sent.
  std::vector<std::string> received() {
    int marker = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sendto(marker, "marker", 6, 0, reinterpret_cast<sockaddr const*>(&d_address), sizeof d_address);
    close(marker);
    std::vector<std::string> datagrams;
    char buffer[65536];
    for (;;) {
      ssize_t size = recv(d_socket, buffer, sizeof buffer, 0);
      if (size < 0) {
        ADD_FAILURE() << "the marker datagram did not arrive";
        break;
      }
      std::string datagram(buffer, static_cast<std::size_t>(size));
      if (datagram == "marker")
        break;
      datagrams.push_back(datagram);
    }
    return datagrams;
  }

private:
  int d_socket;
  sockaddr_in d_address;
};

std::string swap(std::string const& set) {
  return std::string(2, '\0') + set + '\0';
}

/// Counts its own destruction, to see when the debugger lets go of it.
struct CountedShape : Shape {
  CountedShape(std::string const& name, int* deletions)
      : Shape(Eigen::Vector4d(1, 0, 0, 1), name), d_deletions(deletions) {}
  ~CountedShape() override { ++*d_deletions; }
  int* d_deletions;
};

class RoboVizDebuggerTest : public testing::Test {
protected:
  void SetUp() override {
    testsupport::setUpModels(7, "Vorn");
    world().setSide(nalt::Types::LEFT);
    nalt::SDebugger::initialize<RoboVizDebugger>();
  }

  void TearDown() override { nalt::SDebugger::destroy(); }

  RoboVizDebugger& debugger() { return static_cast<RoboVizDebugger&>(nalt::SDebugger::getInstance()); }
  nalt::WorldModel& world() { return nalt::SWorldModel::getInstance(); }

  void init(std::vector<std::string> args) {
    args.insert(args.begin(), "vornagent");
    std::vector<char*> argv;
    for (std::string& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    debugger().init(static_cast<int>(args.size()), argv.data());
  }

  /// Started toward the visualiser as "-d -vh 127.0.0.1 -vp PORT" starts it.
  void startOn(Visualiser const& visualiser) {
    init({"-d", "-vh", "127.0.0.1", "-vp", visualiser.port()});
    testing::internal::CaptureStderr();
    debugger().start();
    EXPECT_EQ("RoboVizDebugger connected!\n", testing::internal::GetCapturedStderr());
    ASSERT_TRUE(debugger().isEnabled());
  }

  /// One think end; returns what it printed on standard error.
  std::string thinkEnd() {
    testing::internal::CaptureStderr();
    nalt::HumanoidAgent::think_end_signal.emit();
    return testing::internal::GetCapturedStderr();
  }

  /// A server message at that time has been decoded.
  void at(double time) {
    testsupport::perceive("(time (now " + std::to_string(time) + "))");
    world().update();
  }

  static std::string unsupported(std::string const& name) {
    return "Unsupported shape type with category: " + name + "\n";
  }
};

TEST_F(RoboVizDebuggerTest, WithoutStartNothingIsOpenedQueuedOrSent) {
  Visualiser visualiser;
  init({"-vh", "127.0.0.1", "-vp", visualiser.port()});
  EXPECT_FALSE(debugger().isEnabled());

  int deletions = 0;
  debugger().draw(new CountedShape("Ball", &deletions));
  debugger().drawForPeriod(new CountedShape("Ball", &deletions), 10);
  // Nobody would ever release shapes queued now.
  EXPECT_EQ(2, deletions);
  EXPECT_EQ("", thinkEnd());
  EXPECT_TRUE(visualiser.received().empty());
}

TEST_F(RoboVizDebuggerTest, EveryThinkEndSendsTheSwapOfTheAgentsOwnSet) {
  Visualiser visualiser;
  startOn(visualiser);
  thinkEnd();
  thinkEnd();
  EXPECT_EQ((std::vector<std::string>{swap("L.A7"), swap("L.A7")}), visualiser.received());

  // A side not yet known files as the right side's.
  world().setSide(nalt::Types::UNKNOWN_SIDE);
  debugger().reDraw();
  EXPECT_EQ(std::vector<std::string>{swap("R.A7")}, visualiser.received());

  // Starting again changes nothing: still one swap per think end.
  debugger().start();
  thinkEnd();
  EXPECT_EQ(std::vector<std::string>{swap("R.A7")}, visualiser.received());
}

TEST_F(RoboVizDebuggerTest, ShapeDrawnOnceGoesOutInOneRedrawAndIsThenReleased) {
  Visualiser visualiser;
  startOn(visualiser);
  int deletions = 0;
  debugger().draw(new CountedShape("First", &deletions));
  debugger().draw(new CountedShape("Second", &deletions));

  EXPECT_EQ(unsupported("First") + unsupported("Second"), thinkEnd());
  EXPECT_EQ(2, deletions);
  EXPECT_EQ("", thinkEnd());
  EXPECT_EQ(2u, visualiser.received().size());
}

TEST_F(RoboVizDebuggerTest, TimedShapeGoesOutWhileTheSinglePrecisionTimeHasNotPassedItsEnd) {
  Visualiser visualiser;
  startOn(visualiser);
  int deletions = 0;
  // 10.2 as a float is a little below 10.2: the end is compared with the time as a float.
  double const end = static_cast<float>(10.2);
  at(10.0);
  debugger().drawUntil(new CountedShape("Until", &deletions), end);
  debugger().drawForPeriod(new CountedShape("Now", &deletions), 0);
  EXPECT_EQ(unsupported("Until") + unsupported("Now"), thinkEnd());

  at(10.1);
  EXPECT_EQ(unsupported("Until"), thinkEnd());
  EXPECT_EQ(1, deletions);

  at(10.2);
  EXPECT_EQ(unsupported("Until"), thinkEnd());

  at(10.22);
  EXPECT_EQ("", thinkEnd());
  EXPECT_EQ(2, deletions);
  EXPECT_EQ(4u, visualiser.received().size());
}

TEST_F(RoboVizDebuggerTest, OptionsAreReadWhereverTheyStandAndAMissingValueIsIgnored) {
  Visualiser visualiser;
  init({"-vh", "127.0.0.1", "-u", "-vp", "3", "-vp", visualiser.port()});
  testing::internal::CaptureStderr();
  init({"-t", "Vorn", "-vp"});
  EXPECT_EQ("(RoboVizDebugger::init) -vp needs a value; ignored\n", testing::internal::GetCapturedStderr());

  testing::internal::CaptureStderr();
  debugger().start();
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(debugger().isEnabled());
  thinkEnd();
  EXPECT_EQ(std::vector<std::string>{swap("L.A7")}, visualiser.received());
}

TEST_F(RoboVizDebuggerTest, FailedStartLeavesItDisabledAndMayBeRetried) {
  Visualiser visualiser;
  init({"-vh", "127.0.0.1", "-vp", "no-such-visualiser-port"});
  testing::internal::CaptureStderr();
  debugger().start();
  EXPECT_EQ(0u, testing::internal::GetCapturedStderr().rfind("getaddrinfo:", 0));
  EXPECT_FALSE(debugger().isEnabled());
  thinkEnd();

  init({"-vp", visualiser.port()});
  startOn(visualiser);
  thinkEnd();
  EXPECT_EQ(std::vector<std::string>{swap("L.A7")}, visualiser.received());

  // Gone, it no longer listens to the think end.
  nalt::SDebugger::destroy();
  thinkEnd();
  EXPECT_TRUE(visualiser.received().empty());
}

TEST_F(RoboVizDebuggerTest, SetNamesCarrySideShirtNumberAndShapeName) {
  EXPECT_EQ("L.A7.Lines.3D", debugger().getSetName(std::string("Lines.3D")));
  EXPECT_EQ("L.A7", debugger().getSetName(std::string()));
  EXPECT_EQ("L.A7.Extra", debugger().getSetName(rf<Shape>(new Shape())));
  EXPECT_EQ("L.A7.Pass", debugger().getSetName(rf<Shape>(new Shape(Eigen::Vector4d(0, 0, 0, 1), "Pass"))));
  world().setSide(nalt::Types::RIGHT);
  EXPECT_EQ("R.A7.Kick", debugger().getSetName(std::string("Kick")));
}

} // namespace
