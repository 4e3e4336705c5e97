#ifndef NALT_XMLNODE_HH
#define NALT_XMLNODE_HH

#include "AST/AST.hh"

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace nalt {

/// A handle on one node of the configuration document; the null node stands for "nothing matched".
/// Valid only while the document that holds the node is loaded.
class XMLNode {
public:
  XMLNode(xmlNodePtr node = nullptr) : d_node(node) {}

  bool isNull() const { return d_node == nullptr; }
  explicit operator bool() const { return d_node != nullptr; }

  /// The libxml2 node, for readers that walk children, names and attributes themselves.
  xmlNodePtr getNode() const { return d_node; }
  xmlNodePtr operator->() const { return d_node; }

  /// The attribute's value; the empty text when it is absent (or on the null node).
  std::string getProp(std::string const& name) const;

  /// All text below the node, concatenated (an attribute node gives its value).
  std::string getContent() const;

  /// Appends every node below this one named `name`, each node's matches before the node itself.
  unsigned findAllDeep(std::vector<XMLNode>& out, std::string const& name) const;

  /// Appends every node that `path` selects from this node: a leading name searches the whole
  /// subtree, "/name" the direct children, a trailing "/" takes all children.
  unsigned selectAll(std::vector<XMLNode>& out, Path const& path) const;

private:
  xmlNodePtr d_node;
};

/// A counted handle on the result of one XPath query; the last copy frees the result.
class XMLNodeSet {
public:
  class const_iterator {
  public:
    typedef std::forward_iterator_tag iterator_category;
    typedef XMLNode value_type;
    typedef std::ptrdiff_t difference_type;
    typedef XMLNode const* pointer;
    typedef XMLNode reference;

    explicit const_iterator(xmlNodePtr const* pos = nullptr) : d_pos(pos) {}
    XMLNode operator*() const { return XMLNode(*d_pos); }
    const_iterator& operator++() {
      ++d_pos;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++d_pos;
      return old;
    }
    bool operator==(const_iterator const& other) const { return d_pos == other.d_pos; }
    bool operator!=(const_iterator const& other) const { return d_pos != other.d_pos; }

  private:
    xmlNodePtr const* d_pos;
  };

  /// An empty selection.
  XMLNodeSet() = default;
  /// Takes ownership of `result`, which must not be null.
  explicit XMLNodeSet(xmlXPathObjectPtr result);

  /// True without a result, without a node set (a number or text result) or without nodes.
  bool empty() const;
  unsigned size() const;
  /// The first node; the null node when the selection is empty.
  XMLNode front() const;

  const_iterator begin() const;
  const_iterator end() const;

  /// How many handles share this result (0 for an empty handle).
  long holders() const { return d_data.use_count(); }

private:
  std::shared_ptr<xmlXPathObject> d_data;
};

} // namespace nalt

#endif
