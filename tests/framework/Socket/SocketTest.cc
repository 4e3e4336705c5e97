/*
 * Checks the socket wrappers against the real system: `Socket` copies share one descriptor that
 * closes with its last holder, and `SocketAddress` and `TimeVal` print in a fixed form.
 * Connections go to a `StandInServer` on the loopback address, so its port has to be read before
 * connecting.
 */
#include "Socket/Socket.hh"
#include "Socket/SocketAddress.hh"
#include "Socket/TimeVal.hh"
#include "support/StandInServer.hh"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool isOpen(int fd) {
  // `F_GETFD` changes nothing and fails with -1 when the number is not an open descriptor.
  return fcntl(fd, F_GETFD) != -1;
}

TEST(Socket, LastHolderClosesTheDescriptor) {
  wexo::Socket first(AF_INET, SOCK_STREAM, 0);
  int fd = first.getHandle();
  ASSERT_NE(-1, fd);
  {
    wexo::Socket copy(first);
    wexo::Socket assigned;
    assigned = first;
    // The alias makes this a self-assignment, which must not release the descriptor that is being
    // assigned.
    wexo::Socket& same = assigned;
    assigned = same;
    EXPECT_EQ(fd, copy.getHandle());
    EXPECT_EQ(fd, assigned.getHandle());
  }
  EXPECT_TRUE(isOpen(fd));

  wexo::Socket second(first);
  first.destroy();
  EXPECT_EQ(-1, first.getHandle());
  EXPECT_TRUE(isOpen(fd));
  // By now `second` is the sole holder, so overwriting it with an empty socket has to close the
  // descriptor.
  second = wexo::Socket();
  EXPECT_FALSE(isOpen(fd));
}

TEST(Socket, NoSocketIsMinusOneAndReleasesQuietly) {
  wexo::Socket none;
  EXPECT_EQ(-1, none.getHandle());
  wexo::Socket copy(none);
  none.destroy();
  none.destroy();
  EXPECT_EQ(-1, copy.getHandle());
}

TEST(Socket, ConnectsReadsAndWrites) {
  testsupport::StandInServer server;
  wexo::Socket socket(AF_INET, SOCK_STREAM, 0);
  socket.connect(wexo::SocketAddress(AF_INET, server.port(), std::string("127.0.0.1")));

  std::string frame = testsupport::StandInServer::frame("(syn)");
  EXPECT_EQ(frame.size(), socket.write(frame.data(), static_cast<unsigned>(frame.size())));
  EXPECT_EQ("(syn)", server.receivedFrame(0));

  server.sendRaw("abc");
  char buffer[8];
  EXPECT_EQ(3u, socket.read(buffer, sizeof buffer));
  // `read` adds no terminating zero, so the string is built from the three bytes received.
  EXPECT_EQ("abc", std::string(buffer, 3));
}

TEST(Socket, RefusedConnectionCarriesTheSystemText) {
  wexo::Socket socket(AF_INET, SOCK_STREAM, 0);
  try {
    socket.connect(wexo::SocketAddress(testsupport::StandInServer::refusingPort(), htonl(INADDR_LOOPBACK)));
    FAIL() << "connect succeeded";
  } catch (std::runtime_error const& e) {
    EXPECT_STREQ("Connection refused", e.what());
  }
}

TEST(SocketAddress, StoresThePortInNetworkOrderAndPrints) {
  for (std::string host : {"127.0.0.1", "localhost"}) {
    wexo::SocketAddress address(3100, host);
    auto const* port = reinterpret_cast<unsigned char const*>(&address.get().sin_port);
    // 3100 is 0x0C1C (12 * 256 + 28), and network order puts the high byte first.
    EXPECT_EQ(0x0C, port[0]);
    EXPECT_EQ(0x1C, port[1]);
    EXPECT_EQ(AF_INET, address.get().sin_family);
    std::ostringstream text;
    text << address;
    EXPECT_EQ("127.0.0.1:3100", text.str()) << host;
  }

  wexo::SocketAddress fromNumber(AF_INET, 3200, htonl(INADDR_LOOPBACK));
  wexo::SocketAddress copy;
  copy = fromNumber;
  wexo::SocketAddress& same = copy;
  copy = same;
  std::ostringstream text;
  text << wexo::SocketAddress(copy) << " " << wexo::SocketAddress();
  EXPECT_EQ("127.0.0.1:3200 0.0.0.0:0", text.str());
}

TEST(TimeVal, PrintsMicrosecondsAsSixDigits) {
  std::ostringstream text;
  // 42 microseconds must be padded to 000042; without the zeros the text would read as 0.42
  // seconds.
  text << wexo::TimeVal(5, 42);
  EXPECT_EQ("5.000042", text.str());

  wexo::TimeVal now;
  now.getTimeOfDay();
  EXPECT_GT(now.tv_sec, 0);
}

} // namespace
