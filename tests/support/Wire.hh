#ifndef TESTS_SUPPORT_WIRE_HH
#define TESTS_SUPPORT_WIRE_HH

#include "SocketComm/AgentSocketComm.hh"

#include <string>

namespace testsupport {

/// The server link without a server: what a cycle queues is read back as text.
class Wire : public nalt::AgentSocketComm {
public:
  /// The text of everything queued since the last take, as it would leave.
  std::string take() {
    std::string text;
    for (nalt::rf<nalt::Predicate> const& message : d_outputQueue)
      text += message->toString();
    d_outputQueue.clear();
    return text;
  }
};

} // namespace testsupport

#endif
