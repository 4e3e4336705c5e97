#ifndef KA_AGENTDATACOMM_HH
#define KA_AGENTDATACOMM_HH

#include "ka/Comm.hh"

#include <string>

namespace ka {

/// The player's link to the data-link collector on this machine: results of optimisation runs
/// (fitness texts) leave as plain length-prefixed texts.
class AgentDataComm : public Comm {
public:
  /// The collector's port.
  static constexpr char const* s_port = "15124";

  explicit AgentDataComm(boost::asio::io_service& service);

  /// Connects to the collector on this machine's host name.
  void connect();
  /// Connects to the collector on host. Throws boost::system::system_error when it cannot.
  void connect(std::string const& host);

  /// One frame: the text's 4-byte big-endian length, then the text. Never waits for the collector:
  /// a frame the connection cannot take at once is dropped whole and counted, with one line on
  /// standard error when the first is dropped; a frame it took in part is finished before the next.
  /// Throws boost::system::system_error when the write fails (also when not connected), and
  /// std::length_error for a text no 4-byte length can describe.
  void sendData(std::string const& text);

  /// Frames sendData dropped since construction.
  std::size_t getDroppedFrames() const { return d_droppedFrames; }

  /// The text of the last data frame received.
  std::string const& getReceivedData() const { return d_receivedData; }
  bool hasNewData() const { return d_hasNewData; }

protected:
  void handleReadMsg(boost::system::error_code const& error, std::size_t n) override;

private:
  /// Writes what an earlier frame left unsent, as far as the connection takes it without waiting;
  /// true when nothing is left.
  bool flushUnsent();
  void drop();

  std::string d_receivedData;
  bool d_hasNewData;
  /// The tail of the last frame the connection took only in part; its storage is reused.
  std::string d_unsent;
  std::size_t d_droppedFrames;
};

} // namespace ka

#endif
