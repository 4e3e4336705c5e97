#include "support/ServerMonitor.hh"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

/// A node of the server's scene graph: a transform node keeps its transform relative to its parent;
/// a mesh node the model it loads.
struct ServerMonitor::Node {
  bool transform = false;
  Eigen::Matrix4d local = Eigen::Matrix4d::Identity();
  std::string mesh;
  std::vector<std::unique_ptr<Node>> children;
};

namespace {

using Node = ServerMonitor::Node;

/// Reads the scene graph's s-expressions. A full graph builds the nodes; a change walks the nodes
/// it names in order (every node appears, most of them empty) and takes in their new values.
class GraphReader {
public:
  GraphReader(std::string const& text, std::size_t at) : d_text(text), d_at(at) {}

  /// The graph's list of top nodes, "((nd ...)(nd ...))", from where the reader stands.
  void graph(Node& root, bool full) {
    blanks();
    expect('(');
    nodes(root, full);
  }

private:
  void expect(char c) {
    if (d_at >= d_text.size() || d_text[d_at] != c)
      throw std::runtime_error(std::string("scene graph: '") + c + "' expected");
    ++d_at;
  }

  void blanks() {
    while (d_at < d_text.size() && (d_text[d_at] == ' ' || d_text[d_at] == '\n'))
      ++d_at;
  }

  std::string word() {
    blanks();
    std::size_t start = d_at;
    while (d_at < d_text.size() && d_text[d_at] != ' ' && d_text[d_at] != '(' && d_text[d_at] != ')')
      ++d_at;
    return d_text.substr(start, d_at - start);
  }

  /// Past the end of the list whose '(' was read.
  void skipRest() {
    for (int depth = 1; depth > 0; ++d_at) {
      if (d_at >= d_text.size())
        throw std::runtime_error("scene graph: unbalanced list");
      depth += d_text[d_at] == '(' ? 1 : d_text[d_at] == ')' ? -1 : 0;
    }
  }

  /// The contents of a node after "(nd", up to and past its ')'.
  void nodes(Node& node, bool full) {
    std::size_t child = 0;
    for (;;) {
      blanks();
      if (d_at >= d_text.size())
        throw std::runtime_error("scene graph: cut off");
      if (d_text[d_at] == ')') {
        ++d_at;
        return;
      }
      if (d_text[d_at] != '(') {
        if (word() == "TRF")
          node.transform = true;
        continue;
      }
      ++d_at;
      std::string const head = word();
      if (head == "nd") {
        if (full)
          node.children.emplace_back(new Node);
        if (child < node.children.size())
          nodes(*node.children[child], full);
        else
          skipRest();
        ++child;
      } else if (head == "SLT") {
        for (int i = 0; i < 16; ++i)
          node.local(i % 4, i / 4) = std::strtod(word().c_str(), nullptr);
        blanks();
        expect(')');
      } else if (head == "load") {
        node.mesh = word();
        skipRest();
      } else {
        skipRest();
      }
    }
  }

  std::string const& d_text;
  std::size_t d_at;
};

/// The robot's torso: the transform node whose child holds the body's mesh (that child's own
/// transform only places the mesh).
bool findTorso(Node const& node, Eigen::Matrix4d const& parent, Eigen::Matrix4d& torso) {
  Eigen::Matrix4d const here = node.transform ? Eigen::Matrix4d(parent * node.local) : parent;
  for (auto const& child : node.children)
    for (auto const& grandchild : child->children)
      if (grandchild->mesh.find("naobody") != std::string::npos) {
        torso = here;
        return true;
      }
  for (auto const& child : node.children)
    if (findTorso(*child, here, torso))
      return true;
  return false;
}

} // namespace

ServerMonitor::ServerMonitor(int port) {
  d_fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (d_fd < 0 || ::connect(d_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    std::string const why = std::strerror(errno);
    if (d_fd >= 0)
      ::close(d_fd);
    throw std::runtime_error("monitor link to 127.0.0.1:" + std::to_string(port) + ": " + why);
  }
}

ServerMonitor::~ServerMonitor() {
  ::close(d_fd);
}

bool ServerMonitor::drain() {
  char buffer[65536];
  for (;;) {
    ssize_t got = ::recv(d_fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got <= 0)
      break;
    d_pending.append(buffer, static_cast<std::size_t>(got));
  }
  while (d_pending.size() >= 4) {
    auto const* size = reinterpret_cast<unsigned char const*>(d_pending.data());
    std::size_t const length = std::size_t(size[0]) << 24 | std::size_t(size[1]) << 16 |
                               std::size_t(size[2]) << 8 | std::size_t(size[3]);
    if (d_pending.size() < 4 + length)
      break;
    take(d_pending.substr(4, length));
    d_pending.erase(0, 4 + length);
  }
  return d_seen;
}

void ServerMonitor::take(std::string const& message) {
  // A full graph follows "(RSG 0 1)", a change "(RDS 0 1)"; a change means nothing without the
  // graph it changes.
  std::size_t full = message.find("(RSG");
  std::size_t change = message.find("(RDS");
  bool const isFull = full != std::string::npos;
  if (!isFull && (change == std::string::npos || !d_root))
    return;
  std::size_t const header = message.find(')', isFull ? full : change);
  if (header == std::string::npos)
    return;
  if (isFull)
    d_root.reset(new Node);
  GraphReader(message, header + 1).graph(*d_root, isFull);
  Eigen::Matrix4d torso;
  if (findTorso(*d_root, Eigen::Matrix4d::Identity(), torso)) {
    d_torso.matrix() = torso;
    d_seen = true;
  }
}

} // namespace testsupport
