#ifndef NALT_AST_HH
#define NALT_AST_HH

#include "Ref/Ref.hh"

#include <cassert>
#include <list>
#include <string>
#include <vector>

namespace nalt {

/// A slash-separated list of names selecting nodes of a tree: "a/b", "/a", "a/", "#" (the empty name).
class Path : public std::list<std::string> {
public:
  Path() = default;
  Path(char const* text) { init(text); }
  Path(std::string const& text) { init(text); }

  void init(std::string const& text);
};

namespace AST {

/// Tree node with ordered counted children, searched by key through match().
class Node : public RefAble {
public:
  typedef std::vector<rf<Node>> Children;
  typedef Children::iterator iterator;
  typedef Children::const_iterator const_iterator;

  explicit Node(int type) : d_type(type) {}
  virtual ~Node() = default;

  virtual bool isOk() const { return d_type != 0; }
  virtual bool match(std::string const& key) const;

  int getType() const { return d_type; }

  void addChild(rf<Node> const& child);
  unsigned size() const { return static_cast<unsigned>(d_nodes.size()); }
  bool empty() const { return d_nodes.empty(); }
  iterator begin() { return d_nodes.begin(); }
  iterator end() { return d_nodes.end(); }
  const_iterator begin() const { return d_nodes.begin(); }
  const_iterator end() const { return d_nodes.end(); }

  rf<Node> getChild(unsigned index) {
    assert(index < d_nodes.size());
    return d_nodes[index];
  }
  rf<Node> getChild(unsigned index) const {
    assert(index < d_nodes.size());
    return d_nodes[index];
  }

  rf<Node> find(std::string const& key) const;
  unsigned findAll(std::vector<rf<Node>>& out, std::string const& key) const;
  /// First match below this node in depth-first pre-order.
  rf<Node> findDeep(std::string const& key) const;
  /// Every match below this node in depth-first post-order.
  unsigned findAllDeep(std::vector<rf<Node>>& out, std::string const& key) const;

  rf<Node> select(Path const& path) const;
  unsigned selectAll(std::vector<rf<Node>>& out, Path const& path) const;

protected:
  int d_type;
  Children d_nodes;
};

} // namespace AST
} // namespace nalt

#endif
