#ifndef TESTS_SUPPORT_STANDINSERVER_HH
#define TESTS_SUPPORT_STANDINSERVER_HH

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

/// A scripted simulation server for tests. It listens on 127.0.0.1 on a port the system picks,
/// accepts one client and speaks the server's framing: a 4-byte big-endian payload length, then
/// the payload. Sends are queued and written in order by a thread of its own, so a test can
/// script what arrives and then run the client; the frames the client sends are recorded.
/// Waits end with a test failure after a time-out instead of hanging.
class StandInServer {
public:
  static constexpr std::chrono::milliseconds s_timeout{10000};

  /// Listens on the given port of 127.0.0.1, or on one the system picks when it is 0. On a given
  /// (well-known) port, players of other processes on the machine may dial it too: only a client
  /// living in this process is taken, the others are hung up on.
  explicit StandInServer(int port = 0);
  ~StandInServer();
  StandInServer(StandInServer const&) = delete;
  StandInServer& operator=(StandInServer const&) = delete;

  /// The port to connect to on 127.0.0.1.
  int port() const { return d_port; }

  /// A port on 127.0.0.1 that was free a moment ago: connecting to it is refused.
  static int refusingPort();

  /// The bytes of one frame holding payload (any bytes, zeros and oversized lengths included).
  static std::string frame(std::string const& payload);

  /// One frame in one write.
  void sendFrame(std::string const& payload);
  /// Several frames in one write.
  void sendFrames(std::vector<std::string> const& payloads);
  /// Bytes as they are, in one write.
  void sendRaw(std::string const& bytes);
  /// Bytes in several writes, cut at the given offsets (ascending). When the client lives in this
  /// process, each piece is written only after it has read everything before, so every piece
  /// reaches it in a read of its own.
  void sendSplit(std::string const& bytes, std::vector<std::size_t> const& cuts);

  /// What is queued after this waits until the client has sent count frames in all, so a
  /// stream can be scripted in step with the client: awaitFrames(1), sendFrame(m0),
  /// awaitFrames(2), sendFrame(m1), ... Does not block the caller.
  void awaitFrames(std::size_t count);

  /// Waits until everything queued so far has reached the client's receive queue.
  void waitUntilDelivered();
  /// Closes the connection once everything queued before has been written, and waits for it.
  void close();
  /// The same without waiting: ends a script, so that a client wanting more fails instead of
  /// waiting for ever.
  void hangUp();

  /// The index-th frame (from 0) the client has sent; waits for it. Empty after a time-out.
  std::string receivedFrame(std::size_t index, std::chrono::milliseconds timeout = s_timeout);
  std::size_t receivedFrameCount() const;
  /// Every byte the client has sent so far.
  std::string receivedBytes() const;

private:
  enum class Step { WRITE, WAIT_CONSUMED, WAIT_DELIVERED, AWAIT_FRAMES, CLOSE };
  struct Item {
    Step step;
    std::string bytes;
    std::size_t frames; // AWAIT_FRAMES: how many frames the client must have sent
    std::size_t written;
  };

  std::size_t enqueue(Step step, std::string bytes = std::string(), std::size_t count = 0);
  void waitFor(std::size_t item, char const* what);
  void wake();
  void run();
  void acceptClient();
  void readFromClient();
  bool advance();
  bool delivered() const;
  bool consumed() const;
  void closeConnection();

  int d_listener;
  int d_port;
  int d_wake[2];
  int d_connection;
  int d_client;
  bool d_ownClientOnly;
  bool d_closed;
  bool d_stop;

  mutable std::mutex d_mutex;
  std::condition_variable d_changed;
  std::deque<Item> d_queue;
  std::size_t d_queued;
  std::size_t d_done;
  std::string d_received;
  std::size_t d_parsed;
  std::vector<std::string> d_frames;

  std::thread d_thread;
};

} // namespace testsupport

#endif
