// The framed server link's receive fed an arbitrary byte stream, split at arbitrary points.
//
// The stream reaches the link through a local socket pair whose far end this program writes. The
// link's injected clock is the hook: whenever the link reads the time and has nothing left to read,
// the next piece of the stream is written, after a gap in time that the input chooses (a gap over
// the silence limit makes the link give a message up). Once every piece is out the far end is
// closed, which the link must report as a dead connection. receive is called until then.
//
// Layout of an input (read from its end, so that a recorded frame stream with a few bytes after it
// is a good seed):
//   last byte         bit 0: the side is known (newest frame wins) or not (oldest frame wins);
//                     the value 0xff in the upper bits sends the stream over and over until it is
//                     longer than the link's 64 KB buffer
//   next byte         number of pieces before the rest of the stream (0 to 15)
//   per piece         one byte of length, one byte of gap before it arrives (in 40 ms steps)
//   everything before the stream
#include "Conf/Conf.hh"
#include "FuzzSupport.hh"
#include "NaltException/NaltException.hh"
#include "Predicate/Predicate.hh"
#include "Socket/Socket.hh"
#include "Socket/TimeVal.hh"
#include "SocketComm/SocketComm.hh"
#include "Types/Types.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using fuzzsupport::require;

namespace {

/// A stream sent over and over reaches this length: more than the link's buffer holds.
constexpr std::size_t s_longStream = nalt::SocketComm::s_bufferSize + 4096;

struct Piece {
  std::size_t length;
  long gapMicros;
};

/// The far end of the link's socket: hands out the stream piece by piece.
class Feeder {
public:
  Feeder(int far, int near, std::vector<std::uint8_t> stream, std::vector<Piece> pieces)
      : d_far(far), d_near(near), d_stream(std::move(stream)), d_pieces(std::move(pieces)) {}

  ~Feeder() { closeFar(); }

  /// The link's clock. Time moves on a little with every reading; when the link has read everything
  /// sent so far, more of the current piece goes out (as much as the socket takes), else the next
  /// piece after its gap, and once all are out a second passes per reading so that the link's
  /// silence limit ends the run.
  wexo::TimeVal now() {
    if (pending() == 0) {
      while (d_left == 0 && d_next < d_pieces.size()) {
        d_micros += d_pieces[d_next].gapMicros;
        d_left = d_pieces[d_next++].length;
      }
      if (d_left > 0) {
        send();
      } else {
        closeFar();
        d_micros += 1000000L;
      }
    }
    d_micros += 1000L;
    return wexo::TimeVal(d_micros / 1000000L, d_micros % 1000000L);
  }

  bool finished() const { return d_far == -1; }
  std::size_t sent() const { return d_sent; }

private:
  std::size_t pending() const {
    int bytes = 0;
    return ioctl(d_near, FIONREAD, &bytes) == 0 && bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
  }

  void send() {
    ssize_t written = ::send(d_far, d_stream.data() + d_sent, d_left, MSG_NOSIGNAL | MSG_DONTWAIT);
    require(written > 0, "the socket pair took no data");
    d_sent += static_cast<std::size_t>(written);
    d_left -= static_cast<std::size_t>(written);
  }

  void closeFar() {
    if (d_far != -1)
      close(d_far);
    d_far = -1;
  }

  int d_far;
  int d_near;
  std::vector<std::uint8_t> d_stream;
  std::vector<Piece> d_pieces;
  std::size_t d_next = 0;
  /// Bytes of the current piece still to send.
  std::size_t d_left = 0;
  std::size_t d_sent = 0;
  long d_micros = 1000L * 1000000L;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  // The control bytes are taken from the end; a missing one reads as 0.
  std::size_t left = size;
  auto takeLast = [&]() -> std::uint8_t { return left > 0 ? data[--left] : 0; };
  std::uint8_t flags = takeLast();
  std::size_t count = takeLast() % 16;
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t length = takeLast();
    long gap = 40000L * takeLast();
    pieces.push_back({length, gap});
  }
  std::vector<std::uint8_t> once(data, data + left);
  std::vector<std::uint8_t> stream = once;
  if ((flags >> 1) == 0x7f && !once.empty()) {
    stream.reserve(s_longStream + once.size());
    while (stream.size() < s_longStream)
      stream.insert(stream.end(), once.begin(), once.end());
  }

  // The pieces cover the stream in order; what they leave is the last piece.
  std::size_t covered = 0;
  for (Piece& piece : pieces) {
    piece.length = std::min(piece.length, stream.size() - covered);
    covered += piece.length;
  }
  pieces.push_back({stream.size() - covered, 0});

  // The link asks the game state for the side, and the game state reads the configuration.
  static bool const s_models = (nalt::SConf::initialize(), nalt::SWorldModel::initialize(), true);
  (void)s_models;
  nalt::SWorldModel::getInstance().setSide((flags & 1) ? nalt::Types::LEFT : nalt::Types::UNKNOWN_SIDE);

  int ends[2];
  require(socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0, "no socket pair");
  {
    nalt::SocketComm link;
    // The link gets a socket of its own and reads the near end of the pair through its descriptor.
    wexo::Socket socket(AF_UNIX, SOCK_STREAM, 0);
    require(dup2(ends[0], socket.getHandle()) == socket.getHandle(), "dup2 failed");
    close(ends[0]);
    int near = socket.getHandle();
    fcntl(near, F_SETFL, fcntl(near, F_GETFL) | O_NONBLOCK);
    link.setSocket(socket);
    link.initConnection();

    Feeder feeder(ends[1], near, std::move(stream), pieces);
    link.setTimeSource([&feeder] { return feeder.now(); });

    // Each message taken needs a frame header; each silence needs a piece (or the end) to wait for.
    std::size_t messages = 0;
    std::size_t silences = 0;
    for (;;) {
      try {
        link.receive();
        ++messages;
        nalt::rf<nalt::Predicate> root = link.getPredicate();
        require(root && root->getType() == nalt::Predicate::ANONYMOUS_LIST, "a message without a root");
      } catch (nalt::NaltException* e) {
        fuzzsupport::takeText(e);
        ++messages;
      } catch (nalt::ConnectionDied const&) {
        require(feeder.finished(), "a dead connection reported while the far end was open");
        break;
      } catch (std::runtime_error const&) {
        ++silences;
        if (feeder.finished())
          break;
      }
      require(messages <= feeder.sent() / 4 + 1, "receive returned more messages than the data holds");
      require(silences <= pieces.size() + 1, "the link reported silence while data came");
    }
  }
  return 0;
}
