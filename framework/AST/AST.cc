/*
 * Splits slash-separated paths into tokens and searches a tree of counted nodes with them. The
 * find methods test one key against the children or the whole subtree, not against the node they
 * are called on; select and selectAll spend the front tokens of a copied path on such a search and
 * recurse with the rest. The collecting methods append to out without clearing it and return how
 * many nodes they added.
 */
#include "AST/AST.hh"

#include <cassert>

namespace nalt {

// Each slash is a token of its own: "a/b" becomes a, / and b. Only "#" yields an empty name; an
// empty text yields no token.
void Path::init(std::string const& text) {
  std::string pending;
  auto flush = [&] {
    if (!pending.empty()) {
      push_back(pending == "#" ? std::string() : pending);
      pending.clear();
    }
  };
  for (char c : text) {
    if (c == '/') {
      flush();
      push_back("/");
    } else {
      pending += c;
    }
  }
  flush();
}

namespace AST {

bool Node::match(std::string const&) const {
  return false;
}

void Node::addChild(rf<Node> const& child) {
  assert(child);
  d_nodes.push_back(child);
}

rf<Node> Node::find(std::string const& key) const {
  for (auto const& child : d_nodes)
    if (child->match(key))
      return child;
  return rf<Node>();
}

unsigned Node::findAll(std::vector<rf<Node>>& out, std::string const& key) const {
  unsigned count = 0;
  for (auto const& child : d_nodes)
    if (child->match(key)) {
      out.push_back(child);
      ++count;
    }
  return count;
}

namespace {

/// The search of findDeep; the reference is taken once, for the node found.
Node* firstMatchBelow(Node const& node, std::string const& key) {
  for (rf<Node> const& child : node) {
    if (child->match(key))
      return child.get();
    if (Node* found = firstMatchBelow(*child, key))
      return found;
  }
  return nullptr;
}

} // namespace

rf<Node> Node::findDeep(std::string const& key) const {
  return rf<Node>(firstMatchBelow(*this, key));
}

// Matches below a child are added before the child itself, so with an a inside an a the inner one
// comes first, whereas findDeep gives the outer.
unsigned Node::findAllDeep(std::vector<rf<Node>>& out, std::string const& key) const {
  unsigned count = 0;
  for (auto const& child : d_nodes) {
    count += child->findAllDeep(out, key);
    if (child->match(key)) {
      out.push_back(child);
      ++count;
    }
  }
  return count;
}

// For "a/b" this takes the first a of findAllDeep's order, then looks for b among its direct
// children only; when that a has no b the result is empty, and no other a is tried.
rf<Node> Node::select(Path const& path) const {
  Path rest = path;
  if (rest.empty())
    return rf<Node>();
  std::vector<rf<Node>> candidates;
  if (rest.front() != "/") {
    findAllDeep(candidates, rest.front());
  } else {
    rest.pop_front();
    if (rest.empty())
      return d_nodes.empty() ? rf<Node>() : d_nodes.front();
    findAll(candidates, rest.front());
  }
  rest.pop_front();
  if (candidates.empty())
    return rf<Node>();
  if (rest.empty())
    return candidates.front();
  return candidates.front()->select(rest);
}

unsigned Node::selectAll(std::vector<rf<Node>>& out, Path const& path) const {
  Path rest = path;
  if (rest.empty())
    return 0;
  std::vector<rf<Node>> candidates;
  if (rest.front() != "/") {
    findAllDeep(candidates, rest.front());
  } else {
    rest.pop_front();
    if (rest.empty()) {
      out.insert(out.end(), d_nodes.begin(), d_nodes.end());
      return size();
    }
    findAll(candidates, rest.front());
  }
  rest.pop_front();
  unsigned count = 0;
  // Unlike select, this follows each candidate, so the b children of all the a nodes are gathered.
  for (auto const& candidate : candidates) {
    if (rest.empty()) {
      out.push_back(candidate);
      ++count;
    } else {
      count += candidate->selectAll(out, rest);
    }
  }
  return count;
}

} // namespace AST
} // namespace nalt
