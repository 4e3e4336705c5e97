// The link's reads, waits and writes under a stream of signals whose handler does not ask the system
// to restart what they interrupt (as a program's own handlers often do not).
#include "Conf/Conf.hh"
#include "Socket/Socket.hh"
#include "SocketComm/SocketComm.hh"
#include "WorldModel/WorldModel.hh"
#include "support/StandInServer.hh"

#include <atomic>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> s_caught{0};

void onSignal(int) {
  ++s_caught;
}

/// Sends SIGUSR1 to the thread that made it, over and over, until it goes.
class SignalStorm {
public:
  SignalStorm() : d_target(pthread_self()) {
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART
    sigaction(SIGUSR1, &action, &d_previous);
    d_thread = std::thread([this] {
      while (!d_stop) {
        pthread_kill(d_target, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    });
  }

  ~SignalStorm() {
    d_stop = true;
    d_thread.join();
    sigaction(SIGUSR1, &d_previous, nullptr);
  }

private:
  pthread_t d_target;
  struct sigaction d_previous;
  std::atomic<bool> d_stop{false};
  std::thread d_thread;
};

/// A link on one end of a local socket pair; the test holds the other end.
class SignalTest : public ::testing::Test {
protected:
  void SetUp() override {
    nalt::SConf::initialize();
    nalt::SWorldModel::initialize();
    int ends[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, ends));
    wexo::Socket socket(AF_UNIX, SOCK_STREAM, 0);
    dup2(ends[0], socket.getHandle());
    close(ends[0]);
    d_far = ends[1];
    d_comm.setSocket(socket);
    d_comm.initConnection();
  }

  void TearDown() override {
    close(d_far);
    nalt::SWorldModel::destroy();
    nalt::SConf::destroy();
  }

  int d_far = -1;
  nalt::SocketComm d_comm;
};

TEST_F(SignalTest, ReceiveWaitsThroughSignals) {
  std::string const frame = testsupport::StandInServer::frame("(time (now 1.5))");
  SignalStorm storm;
  int const before = s_caught;
  // The frame comes only after the link has been interrupted many times while it waited.
  std::thread sender([this, &frame, before] {
    while (s_caught < before + 50)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(static_cast<ssize_t>(frame.size()), write(d_far, frame.data(), frame.size()));
  });
  EXPECT_NO_THROW(d_comm.receive());
  sender.join();
  EXPECT_EQ(" (time (now 1.5))", d_comm.getPredicate()->toString());
}

TEST_F(SignalTest, SendWritesTheWholeFrameThroughSignals) {
  // A small send buffer makes the write wait for the reader again and again.
  int small = 4096;
  setsockopt(d_comm.getSocket().getHandle(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  std::string text = "(say ";
  while (text.size() < 400000)
    text += "abcdefghijklmnopqrstuvwxyz";
  text += ")";
  std::string received;
  std::thread reader([this, &received, expected = text.size() + 4] {
    char chunk[4096];
    while (received.size() < expected) {
      ssize_t got = read(d_far, chunk, sizeof chunk);
      if (got <= 0)
        return;
      received.append(chunk, static_cast<std::size_t>(got));
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  {
    SignalStorm storm;
    EXPECT_NO_THROW(d_comm.sendMessage(text));
  }
  shutdown(d_comm.getSocket().getHandle(), SHUT_WR);
  reader.join();
  EXPECT_EQ(testsupport::StandInServer::frame(text), received);
}

} // namespace
