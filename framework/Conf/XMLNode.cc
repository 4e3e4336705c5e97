/*
 * Reads text out of libxml2 nodes, searches below them, and wraps XPath results. Text that libxml2
 * allocates is copied into a std::string and freed at once, so callers own nothing of the
 * library's. selectAll consumes its path step by step, calling itself on each match with the steps
 * that remain. A null node or an empty result gives empty text, a zero count or an empty range
 * instead of an error.
 */
#include "Conf/XMLNode.hh"

#include <cassert>

namespace nalt {

namespace {

/// Copies a buffer libxml2 handed over, then frees it.
std::string takeText(xmlChar* text) {
  if (!text)
    return std::string();
  std::string copy(reinterpret_cast<char const*>(text));
  xmlFree(text);
  return copy;
}

bool hasName(xmlNodePtr node, std::string const& name) {
  return node->name && name == reinterpret_cast<char const*>(node->name);
}

} // namespace

std::string XMLNode::getProp(std::string const& name) const {
  if (!d_node)
    return std::string();
  return takeText(xmlGetProp(d_node, reinterpret_cast<xmlChar const*>(name.c_str())));
}

std::string XMLNode::getContent() const {
  if (!d_node)
    return std::string();
  return takeText(xmlNodeGetContent(d_node));
}

// Depth-first over the child lists. Node types are not filtered, so the name "text" also matches
// libxml2's text nodes.
unsigned XMLNode::findAllDeep(std::vector<XMLNode>& out, std::string const& name) const {
  if (!d_node)
    return 0;
  unsigned count = 0;
  for (xmlNodePtr child = d_node->children; child; child = child->next) {
    count += XMLNode(child).findAllDeep(out, name);
    if (hasName(child, name)) {
      out.push_back(XMLNode(child));
      ++count;
    }
  }
  return count;
}

// Works on a copy of the path, since steps are popped as they are used. For the steps "/", "a",
// "b" the candidates are the direct children named a, and each is then searched at any depth for
// b. If candidates lie inside one another, a node below both is appended and counted once for
// each.
unsigned XMLNode::selectAll(std::vector<XMLNode>& out, Path const& path) const {
  Path rest = path;
  if (rest.empty() || !d_node)
    return 0;
  std::vector<XMLNode> candidates;
  if (rest.front() != "/") {
    findAllDeep(candidates, rest.front());
  } else {
    rest.pop_front();
    if (rest.empty()) {
      unsigned count = 0;
      for (xmlNodePtr child = d_node->children; child; child = child->next, ++count)
        out.push_back(XMLNode(child));
      return count;
    }
    for (xmlNodePtr child = d_node->children; child; child = child->next)
      if (hasName(child, rest.front()))
        candidates.push_back(XMLNode(child));
  }
  rest.pop_front();
  unsigned count = 0;
  for (XMLNode const& candidate : candidates) {
    if (rest.empty()) {
      out.push_back(candidate);
      ++count;
    } else {
      count += candidate.selectAll(out, rest);
    }
  }
  return count;
}

// The deleter frees the XPath result, while the tree nodes it points to stay with the document.
XMLNodeSet::XMLNodeSet(xmlXPathObjectPtr result) : d_data(result, xmlXPathFreeObject) {
  assert(result && "node");
}

bool XMLNodeSet::empty() const {
  return !d_data || !d_data->nodesetval || d_data->nodesetval->nodeNr <= 0 || !d_data->nodesetval->nodeTab;
}

unsigned XMLNodeSet::size() const {
  return empty() ? 0 : static_cast<unsigned>(d_data->nodesetval->nodeNr);
}

XMLNode XMLNodeSet::front() const {
  return empty() ? XMLNode() : XMLNode(d_data->nodesetval->nodeTab[0]);
}

// An empty selection gives a null position here and in end(), so the two compare equal and a loop
// does not start.
XMLNodeSet::const_iterator XMLNodeSet::begin() const {
  return empty() ? const_iterator() : const_iterator(d_data->nodesetval->nodeTab);
}

XMLNodeSet::const_iterator XMLNodeSet::end() const {
  return empty() ? const_iterator() : const_iterator(d_data->nodesetval->nodeTab + size());
}

} // namespace nalt
