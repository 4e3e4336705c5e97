#ifndef NALT_SOCKETCOMM_HH
#define NALT_SOCKETCOMM_HH

#include "PortableParser/PortableParser.hh"
#include "Predicate/Predicate.hh"
#include "Ref/Ref.hh"
#include "Socket/Socket.hh"
#include "Socket/SocketAddress.hh"
#include "Socket/TimeVal.hh"

#include <cstddef>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace nalt {

/// The server closed the connection (or there is no socket): nothing more will come. Its text is
/// "connection died".
class ConnectionDied : public std::runtime_error {
public:
  ConnectionDied() : std::runtime_error("connection died") {}
};

/// TCP link to the simulation server. Every message, in both directions, is one frame: a 4-byte
/// big-endian payload length, then that many bytes of s-expression text.
class SocketComm {
public:
  /// Where the link takes the time of day from (the system clock unless a test injects one).
  typedef std::function<wexo::TimeVal()> TimeSource;

  static constexpr std::size_t s_bufferSize = 65536;
  /// Longer incoming frames are dropped.
  static constexpr std::size_t s_maxPayload = 65534;
  /// Seconds without data after which the server counts as gone.
  static constexpr float s_silenceLimit = 5.0f;
  /// Milliseconds a blocking read waits before the silence limit is looked at.
  static constexpr int s_readWaitMs = 250;

  SocketComm();
  virtual ~SocketComm();

  /// Sends everything queued as one frame; an empty queue sends nothing.
  void send();
  /// Writes one frame holding text, all of it (a write cut short by a signal goes on where it
  /// stopped). Throws std::runtime_error with the system's text on failure.
  void sendMessage(std::string const& text);

  /// Reads until one whole frame has been fed to the parser; the message is then getPredicate().
  /// Waits for data at most until the silence limit, counted from the last data, has passed
  /// ("Server seems to have given up"); a connection the server has closed throws ConnectionDied.
  void receive();

  /// The predicate on top of the parser's stack: the last message's root after a good receive.
  rf<Predicate> getPredicate() const { return d_parser.getTop(); }
  /// Takes the oldest entry of the input queue; empty when there is none.
  rf<Predicate> nextMessage();

  /// With false, shuts the read side down; receive then only drains and parses nothing.
  void parseInput(bool parse);
  /// Called right after connecting: the descriptor keeps the blocking mode it was created in.
  void initConnection();

  wexo::Socket& getSocket() { return d_socket; }
  void setSocket(wexo::Socket const& socket) {
    d_socket = socket;
    d_timedHandle = -1;
  }
  wexo::SocketAddress& getAddress() { return d_address; }
  void setAddress(wexo::SocketAddress const& address) { d_address = address; }

  /// Replaces the clock; the silence limit starts counting from the new clock's present.
  void setTimeSource(TimeSource source);

protected:
  std::deque<rf<Predicate>> d_outputQueue;
  std::deque<rf<Predicate>> d_inputQueue;

private:
  /// Writes d_frame, whose first four bytes are left for the payload's length.
  void sendFrame();
  std::size_t searchFrame(std::size_t& length);
  std::size_t scanForFrame(std::size_t length) const;
  void feedFrame(std::size_t start, std::size_t length);
  bool feedChunk(unsigned char const* chunk, std::size_t length);
  std::size_t readChunk(std::size_t max);
  void skip(std::size_t count);
  std::size_t readSome(std::size_t offset, std::size_t max);
  /// Polls until there is data, throwing the silence error once the limit has passed.
  void waitForData();
  /// Bounds the wait of a blocking read on the descriptor (d_readWaitBounded says whether it worked).
  void boundReadWait();
  void noteData();
  /// Milliseconds until the silence limit passes; throws the silence error when it has.
  int checkSilence();

  /// The frame being sent: the length, then the payload.
  std::string d_frame;
  std::vector<unsigned char> d_buffer;
  /// Bytes of the last read that follow the frame taken from it, kept for the next receive:
  /// [d_keptAt, d_keptAt + d_kept) of the buffer.
  std::size_t d_keptAt;
  std::size_t d_kept;
  PortableParser d_parser;
  bool d_parseInput;
  TimeSource d_timeSource;
  wexo::TimeVal d_lastData;
  wexo::TimeVal d_checkTime;
  wexo::Socket d_socket;
  wexo::SocketAddress d_address;
  /// The descriptor whose read wait was bounded last (-1: none yet).
  int d_timedHandle;
  bool d_readWaitBounded;
};

} // namespace nalt

#endif
