/*
 * Checks how paths are split and how a tree of nodes is searched by key. The tests build small
 * trees from nodes that match exactly their own name, then compare findDeep(), findAllDeep(),
 * select() and selectAll() on them. The searches differ in order, so which of several matching
 * nodes comes back is part of what is pinned here.
 */
#include "AST/AST.hh"

#include <gtest/gtest.h>

using nalt::Path;
using nalt::rf;
using nalt::AST::Node;

namespace {

/// A node that answers to its name.
struct Named : Node {
  explicit Named(std::string name) : Node(1), name(std::move(name)) {}
  bool match(std::string const& key) const override { return key == name; }
  std::string name;
};

// Children are added in the order given, which the order checks rely on.
rf<Node> named(std::string name, std::initializer_list<rf<Node>> children = {}) {
  rf<Node> node = new Named(std::move(name));
  for (auto const& child : children)
    node->addChild(child);
  return node;
}

std::vector<std::string> components(Path const& p) {
  return {p.begin(), p.end()};
}

TEST(Path, Components) {
  using V = std::vector<std::string>;
  // A slash is a component of its own, so leading, trailing and doubled slashes all stay visible
  // in the result.
  EXPECT_EQ((V{"a", "/", "b"}), components(Path("a/b")));
  EXPECT_EQ((V{"/", "a"}), components(Path("/a")));
  EXPECT_EQ((V{"a", "/"}), components(Path("a/")));
  EXPECT_EQ((V{"a", "/", "/", "b"}), components(Path("a//b")));
  // The sign # stands for an empty component, which is not the same as an empty path with no
  // components.
  EXPECT_EQ((V{""}), components(Path("#")));
  EXPECT_TRUE(Path("").empty());
  EXPECT_EQ((V{"x", "/", "", "/", "y"}), components(Path(std::string("x/#/y"))));
}

TEST(AST, DeepSearchOrders) {
  rf<Node> first = named("x"), inner = named("x");
  rf<Node> root = named("root", {first, named("y", {inner})});
  EXPECT_EQ(first, root->findDeep("x"));
  std::vector<rf<Node>> all;
  // The call appends to the list and returns the number of matches; x directly below the root
  // comes before the one nested in y.
  EXPECT_EQ(2u, root->findAllDeep(all, "x"));
  ASSERT_EQ(2u, all.size());
  EXPECT_EQ(first, all[0]);
  EXPECT_EQ(inner, all[1]);
  EXPECT_FALSE(root->findDeep("root")); // the node itself is never tested
  EXPECT_FALSE(root->find("nothing"));
  EXPECT_EQ(first, root->find("x"));

  // Nested a in a: pre-order finds the outer, post-order lists the inner first.
  rf<Node> innerA = named("a"), outerA = named("a", {innerA});
  rf<Node> tree = named("t", {outerA});
  EXPECT_EQ(outerA, tree->findDeep("a"));
  all.clear();
  tree->findAllDeep(all, "a");
  ASSERT_EQ(2u, all.size());
  EXPECT_EQ(innerA, all[0]);
  EXPECT_EQ(outerA, all[1]);
  // A single-step select() takes the first node in post-order, so it returns the inner a where
  // findDeep() returns the outer.
  EXPECT_EQ(innerA, tree->select("a"));
}

TEST(AST, SelectByPath) {
  rf<Node> b2 = named("b"), c = named("c");
  rf<Node> a1 = named("a", {c}), a2 = named("a", {b2});
  rf<Node> root = named("root", {a1, a2});
  // The first a leads nowhere: the later a is not tried.
  EXPECT_FALSE(root->select("a/b"));
  std::vector<rf<Node>> out;
  // Unlike select(), this follows every a: a1 holds only c and adds nothing, while a2 leads to b2.
  EXPECT_EQ(1u, root->selectAll(out, "a/b"));
  EXPECT_EQ(b2, out.at(0));

  // A slash without a name after it takes any child, so "/" gives the first child a1, and "/a/"
  // goes on to a1's first child c.
  EXPECT_EQ(a1, root->select("/"));
  EXPECT_EQ(a1, root->select("/a"));
  EXPECT_EQ(c, root->select("/a/"));
  EXPECT_FALSE(named("leaf")->select("/"));
  EXPECT_FALSE(root->select(""));
  out.clear();
  EXPECT_EQ(2u, root->selectAll(out, "/"));
  out.clear();
  EXPECT_EQ(2u, root->selectAll(out, "/a"));
  out.clear();
  EXPECT_EQ(2u, root->selectAll(out, "a/"));
  // The list still holds two nodes from the call before, yet the result is 0: the return value
  // counts only what this call found.
  EXPECT_EQ(0u, root->selectAll(out, ""));

  rf<Node> empty = named("");
  rf<Node> withEmpty = named("r", {named("q", {empty})});
  // The # step asks for the empty key, which only the node with the empty name matches.
  EXPECT_EQ(empty, withEmpty->select("q/#"));
}

TEST(AST, IsOkFollowsKind) {
  EXPECT_FALSE(Node(0).isOk());
  EXPECT_TRUE(Node(3).isOk());
}

TEST(ASTDeathTest, ChildIndexPastTheEnd) {
  rf<Node> root = named("r", {named("a")});
  // The node has one child, so index 1 is the first invalid one and ends the process by an
  // assertion.
  EXPECT_DEATH(root->getChild(1), "index < d_nodes.size()");
}

} // namespace
