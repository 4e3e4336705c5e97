/*
 * Turns monitor messages into a Scene: first the header's game state, then a whole graph or a list
 * of changes to the stored one. A whole graph replaces d_nodes, and findObjects then picks out the
 * ball and the robots by their model names. Change lists only update transforms, matched by
 * position among siblings, so they have no effect until a whole graph has been read. For each
 * message that was read, place works out the world positions afresh from the stored nodes. Nodes
 * refer to each other by index, and d_ball and d_robots hold such indices too, valid only for the
 * graph they were found in.
 */
#include "trials/SceneGraph.hh"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace trials {

namespace {

/// Thrown by the reader at the first thing it cannot read; the message is dropped.
struct Unreadable {};

/// Deeper graphs than this are not the server's.
constexpr int s_maxDepth = 64;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void identity(float m[16]) {
  // In a 4x4 matrix the diagonal is at entries 0, 5, 10 and 15, the multiples of 5.
  for (int i = 0; i < 16; ++i)
    m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

/// out = a * b, column-major.
void multiply(float const a[16], float const b[16], float out[16]) {
  // A separate result is needed because out may be one of the inputs: world() passes the same
  // matrix as b and as out.
  float result[16];
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += a[k * 4 + row] * b[column * 4 + k];
      result[column * 4 + row] = sum;
    }
  std::memcpy(out, result, sizeof result);
}

bool startsWith(std::string const& text, char const* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

/// The number after a prefix ("matNum7" after "matNum": 7); -1 when there is none.
int numberAfter(std::string const& text, char const* prefix) {
  std::size_t const length = std::strlen(prefix);
  int value = -1;
  // Takes one to three characters after the prefix, and all of them must belong to the number:
  // "matNum11" gives 11, while "matNum1234" and "matNum7x" give -1.
  if (text.size() > length && text.size() <= length + 3 && startsWith(text, prefix)) {
    auto [end, error] = std::from_chars(text.data() + length, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
      value = -1;
  }
  return value;
}

} // namespace

/// Walks the text of one message, refusing anything malformed (Unreadable).
class SceneGraph::Reader {
public:
  // Only pointers into the text are kept, and word() returns views of it, so the message must
  // outlive the reader and its words.
  explicit Reader(std::string_view text) : d_at(text.data()), d_end(text.data() + text.size()) {}

  bool atEnd() {
    space();
    return d_at == d_end;
  }
  bool atClose() {
    space();
    // False at the end of the text too: a loop that runs until atClose() then goes on to open(),
    // which throws, so a cut-off message cannot keep it going.
    return d_at != d_end && *d_at == ')';
  }
  void open() {
    space();
    if (d_at == d_end || *d_at != '(')
      throw Unreadable();
    ++d_at;
  }
  void close() {
    if (!atClose())
      throw Unreadable();
    ++d_at;
  }
  /// A word up to a space or bracket; empty when a bracket follows.
  std::string_view word() {
    space();
    char const* start = d_at;
    while (d_at != d_end && !isSpace(*d_at) && *d_at != '(' && *d_at != ')')
      ++d_at;
    return std::string_view(start, static_cast<std::size_t>(d_at - start));
  }
  float number() {
    std::string_view text = word();
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "1.5x" is caught by the end
    // check. It also accepts "inf" and "nan", which isfinite turns away. An empty word is an error
    // as well.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
      throw Unreadable();
    return value;
  }
  int integer() {
    float value = number();
    // Checked before the cast, since converting a float beyond the range of int is undefined. A
    // fraction is cut off: 3.7 gives 3.
    if (value < -1e6f || value > 1e6f)
      throw Unreadable();
    return static_cast<int>(value);
  }
  /// Skips the rest of the list whose opening bracket was read, its closing bracket included.
  void skipRest() {
    // Starts at 1 for the bracket already read: over " (b) c)" the depth goes 1, 2, 1, 0, and
    // reading resumes after the last bracket.
    int depth = 1;
    while (depth > 0) {
      if (d_at == d_end)
        throw Unreadable();
      if (*d_at == '(')
        ++depth;
      else if (*d_at == ')')
        --depth;
      ++d_at;
    }
  }

private:
  void space() {
    while (d_at != d_end && isSpace(*d_at))
      ++d_at;
  }

  char const* d_at;
  char const* d_end;
};

bool SceneGraph::read(std::string_view message, Scene& scene) {
  // Header values go into a copy, so the caller's scene stays as it was when a later part of the
  // message throws.
  Scene next = scene;
  std::vector<Node> nodes;
  std::vector<int> roots;
  bool whole = false;
  try {
    Reader in(message);
    readHeader(in, next);
    // A message with a header alone is accepted; its robots and ball then come from the stored
    // graph.
    if (!in.atEnd()) {
      in.open();
      std::string_view kind = in.word();
      if (kind != "RSG" && kind != "RDS")
        throw Unreadable();
      whole = kind == "RSG";
      in.skipRest();
      in.open();
      // Pairs the nth top-level node of a change list with the nth of the stored graph. Surplus
      // ones get -1: they are parsed, but nothing is stored for them.
      std::size_t root = 0;
      while (!in.atClose()) {
        in.open();
        if (in.word() != "nd")
          throw Unreadable();
        // A whole graph is built aside, so a broken one leaves the last in place.
        if (whole)
          roots.push_back(readWhole(in, nodes, -1, 0));
        else
          readChanges(in, root < d_roots.size() ? d_roots[root] : -1, 0);
        ++root;
      }
      in.close();
    }
    if (!in.atEnd())
      throw Unreadable();
  } catch (Unreadable const&) {
    return false;
  }
  // Reached only when the message has been read to its end. The objects must be found again at
  // once, because the old indices mean nothing in the new nodes.
  if (whole) {
    d_nodes = std::move(nodes);
    d_roots = std::move(roots);
    findObjects();
  }
  place(next);
  scene = std::move(next);
  return true;
}

void SceneGraph::readHeader(Reader& in, Scene& scene) {
  in.open();
  while (!in.atClose()) {
    in.open();
    std::string_view key = in.word();
    if (key == "time")
      scene.gameTime = in.number();
    else if (key == "play_mode")
      scene.playMode = in.integer();
    else if (key == "half")
      scene.half = in.integer();
    else if (key == "score_left")
      scene.scoreLeft = in.integer();
    else if (key == "score_right")
      scene.scoreRight = in.integer();
    else if (key == "team_left")
      scene.teamLeft = in.word();
    else if (key == "team_right")
      scene.teamRight = in.word();
    // Passes over unknown entries and extra values, and takes the entry's closing bracket in
    // either case.
    in.skipRest();
  }
  in.close();
}

int SceneGraph::readWhole(Reader& in, std::vector<Node>& nodes, int parent, int depth) {
  if (depth > s_maxDepth)
    throw Unreadable();
  // The node is addressed by index throughout, as reading its children appends to nodes and may
  // move them all in memory.
  int const index = static_cast<int>(nodes.size());
  nodes.emplace_back();
  nodes[index].parent = parent;
  identity(nodes[index].transform);
  in.word(); // its kind
  while (!in.atClose()) {
    in.open();
    std::string_view key = in.word();
    if (key == "nd") {
      // Kept in a local first: a reference to nodes[index].children taken before the call could
      // dangle after it.
      int child = readWhole(in, nodes, index, depth + 1);
      nodes[index].children.push_back(child);
      // The child has read its own closing bracket; skipRest() here would swallow the rest of this
      // node.
      continue;
    }
    if (key == "SLT") {
      for (float& value : nodes[index].transform)
        value = in.number();
      nodes[index].hasTransform = true;
    } else if (key == "load") {
      nodes[index].model = in.word();
    } else if (key == "resetMaterials") {
      // word() is empty once a bracket follows, which ends the list of names.
      for (std::string_view material = in.word(); !material.empty(); material = in.word())
        nodes[index].materials.emplace_back(material);
    }
    in.skipRest();
  }
  in.close();
  return index;
}

void SceneGraph::readChanges(Reader& in, int node, int depth) {
  if (depth > s_maxDepth)
    throw Unreadable();
  in.word(); // its kind
  std::size_t child = 0;
  while (!in.atClose()) {
    in.open();
    std::string_view key = in.word();
    if (key == "nd") {
      int known = -1;
      if (node >= 0 && child < d_nodes[node].children.size())
        known = d_nodes[node].children[child];
      // Counts nodes beyond the known ones as well; those are read with -1, and so is everything
      // below them.
      ++child;
      readChanges(in, known, depth + 1);
      continue;
    }
    if (key == "SLT") {
      // All 16 numbers are read before any is stored, so a node's matrix is never half replaced.
      // For an unknown node they are still checked, then dropped.
      float transform[16];
      for (float& value : transform)
        value = in.number();
      if (node >= 0) {
        std::memcpy(d_nodes[node].transform, transform, sizeof transform);
        d_nodes[node].hasTransform = true;
      }
    }
    in.skipRest();
  }
  in.close();
}

void SceneGraph::findObjects() {
  d_ball = -1;
  d_robots.clear();
  // Gives -1 when there are fewer than two levels above the node.
  auto grandparent = [this](int node) {
    for (int up = 0; up < 2 && node >= 0; ++up)
      node = d_nodes[node].parent;
    return node;
  };
  for (int i = 0; i < static_cast<int>(d_nodes.size()); ++i) {
    Node const& node = d_nodes[i];
    if (node.model == "models/soccerball.obj" && node.parent >= 0) {
      d_ball = node.parent;
      continue;
    }
    std::string const body = "models/naobody";
    // Exactly five characters must follow the base name, one for the type and four for the ending:
    // "models/naobody3.obj" is type 3.
    if (!startsWith(node.model, body.c_str()) || node.model.size() != body.size() + 5 ||
        node.model.compare(body.size() + 1, 4, ".obj") != 0)
      continue;
    TrackedRobot tracked;
    tracked.torso = grandparent(i);
    if (tracked.torso < 0)
      continue;
    tracked.robot.type = node.model[body.size()] - '0';
    if (tracked.robot.type < 0 || tracked.robot.type > 9)
      continue;
    for (std::string const& material : node.materials) {
      if (material == "matLeft")
        tracked.robot.side = Side::Left;
      else if (material == "matRight")
        tracked.robot.side = Side::Right;
      else if (int unum = numberAfter(material, "matNum"); unum >= 0)
        tracked.robot.unum = unum;
    }
    // Its head: in the same top-level subtree as its body.
    int root = i;
    while (d_nodes[root].parent >= 0)
      root = d_nodes[root].parent;
    std::vector<int> open{root};
    // Searches depth first with its own stack and stops at the first head that has a grandparent;
    // otherwise head stays -1 and place() falls back on the torso.
    while (!open.empty() && tracked.head < 0) {
      int at = open.back();
      open.pop_back();
      if (d_nodes[at].model == "models/naohead.obj")
        tracked.head = grandparent(at);
      open.insert(open.end(), d_nodes[at].children.begin(), d_nodes[at].children.end());
    }
    d_robots.push_back(tracked);
  }
}

void SceneGraph::world(int node, float out[16]) const {
  identity(out);
  // Climbs from the node to its root, putting each parent's matrix on the left, so the result is
  // root * ... * node. Nodes without a transform count as identity.
  for (int at = node; at >= 0; at = d_nodes[at].parent)
    if (d_nodes[at].hasTransform)
      multiply(d_nodes[at].transform, out, out);
}

void SceneGraph::place(Scene& scene) const {
  float m[16];
  // Entries 12 to 14 are the translation column. Without a ball in the graph, the scene keeps the
  // ball position it had.
  if (d_ball >= 0) {
    world(d_ball, m);
    scene.ball = {m[12], m[13], m[14]};
  }
  scene.robots.clear();
  for (TrackedRobot const& tracked : d_robots) {
    Robot robot = tracked.robot;
    world(tracked.torso, m);
    robot.torso = {m[12], m[13], m[14]};
    // Body axes: x to the right, y forward, z up (matrix columns 0, 1, 2).
    robot.heading = std::atan2(m[5], m[4]);
    // The z parts of the three axes: an upright robot has right 0, forward 0 and up 1, one flat on
    // its back has forward 1 and up 0.
    robot.right = m[2];
    robot.forward = m[6];
    robot.up = m[10];
    robot.head = robot.torso;
    if (tracked.head >= 0) {
      world(tracked.head, m);
      robot.head = {m[12], m[13], m[14]};
    }
    scene.robots.push_back(robot);
  }
  // Left comes before right and right before unknown, then the lower number first: left 11 stands
  // before right 1. Robots with equal side and number may come in either order.
  std::sort(scene.robots.begin(), scene.robots.end(), [](Robot const& a, Robot const& b) {
    auto order = [](Side side) { return side == Side::Left ? 0 : side == Side::Right ? 1 : 2; };
    return std::make_pair(order(a.side), a.unum) < std::make_pair(order(b.side), b.unum);
  });
}

} // namespace trials
