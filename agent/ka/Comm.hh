#ifndef KA_COMM_HH
#define KA_COMM_HH

#include <boost/asio/io_service.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/system/error_code.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ka {

/// A TCP link with length-prefixed frames (4-byte big-endian length, then the body). Typed frames
/// carry a 4-byte type in host byte order at the start of the body. Typed frames are written
/// synchronously; reading is asynchronous on the I/O service given to the constructor and runs only
/// while that service runs.
class Comm {
public:
  typedef std::int32_t MsgType;

  /// The type of a frame that carries data.
  static constexpr MsgType s_dataType = 7;
  /// Room for one frame's body, in both directions.
  static constexpr std::size_t s_bufferSize = 1048576;
  /// Frame length and type.
  static constexpr std::size_t s_headerSize = 8;
  /// The longest payload of a typed frame.
  static constexpr std::size_t s_maxPayload = s_bufferSize - s_headerSize;

  /// Not connected; the socket opens at connect.
  explicit Comm(boost::asio::io_service& service);
  virtual ~Comm();

  Comm(Comm const&) = delete;
  Comm& operator=(Comm const&) = delete;

  /// Connects to the first address of host and port (a service text; an empty text is left to
  /// the resolver) that accepts. Throws boost::system::system_error when none does.
  void connect(std::string const& host, std::string const& port);

  /// Sends one typed frame: length n + 4, type, n payload bytes. A failed write clears the
  /// connected flag. A negative n, a payload longer than s_maxPayload or a null payload with
  /// bytes is refused with std::length_error (std::invalid_argument for the null payload) and
  /// nothing is written. Returns whether the link is connected.
  bool sendMsg(MsgType type, char const* payload, int n);
  bool sendMsg(MsgType type, std::string const& payload);
  /// A typed frame without payload: 0, 0, 0, 4 and the type.
  bool sendMsg(MsgType type);

  /// Writes the text's frame (big-endian length, then the text) into out, which holds capacity
  /// bytes, and returns the frame's length. A frame that does not fit is std::length_error.
  static std::size_t prepareMsg(char* out, std::size_t capacity, std::string const& text);

  /// Reads typed frames one after the other while the I/O service runs; each whole one goes to
  /// handleReadMsg. A length beyond the read buffer drops the connection.
  void startRead();

  /// Shuts both directions and closes the socket; errors are ignored.
  void shutdown();

  bool isConnected() const { return d_connected; }

protected:
  /// A frame body of n bytes is in d_readBody (followed by a zero byte), or the read failed.
  virtual void handleReadMsg(boost::system::error_code const& error, std::size_t n) = 0;

  /// Writes the bytes synchronously (the socket waits again if it did not); throws
  /// boost::system::system_error on failure.
  void write(char const* data, std::size_t size);

  boost::asio::ip::tcp::socket d_socket;
  bool d_connected;
  unsigned char d_readPrefix[4];
  /// s_bufferSize bytes and a terminating zero. Neither buffer is cleared when made: a page of
  /// them costs memory only once a frame reaches it, and most players never use the link.
  std::unique_ptr<char[]> d_readBody;
  std::unique_ptr<char[]> d_writeBuffer;

private:
  void handleReadPref(boost::system::error_code const& error);
};

/// Writes value as 4 big-endian bytes.
void putBigEndian(char* out, std::uint32_t value);

} // namespace ka

#endif
