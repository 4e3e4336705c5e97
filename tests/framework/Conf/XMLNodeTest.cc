/*
 * Checks the handles that Conf queries return: XMLNodeSet, which shares one selection among its
 * copies, and XMLNode, which searches below a single element. The search methods append to the
 * caller's vector and return how many nodes they added, so the tests clear the vector between
 * searches whose contents they compare.
 */
#include "Conf/Conf.hh"

#include "support/TestData.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nalt;

namespace {

class XMLNodeTest : public testing::Test {
protected:
  XMLNodeTest() : conf(testsupport::dataPath("conf/main.xml")) {}

  // A node without an id gives an empty text and keeps its place in the list.
  std::vector<std::string> ids(std::vector<XMLNode> const& nodes) {
    std::vector<std::string> out;
    for (XMLNode const& node : nodes)
      out.push_back(node.getProp("id"));
    return out;
  }

  Conf conf;
};

} // namespace

TEST_F(XMLNodeTest, SelectionHandlesShareOneResult) {
  XMLNodeSet kicks = conf.selectXPath("/conf/kicks/kick");
  EXPECT_EQ(kicks.holders(), 1);
  {
    XMLNodeSet copy = kicks;
    EXPECT_EQ(kicks.holders(), 2);
    std::vector<XMLNode> nodes(copy.begin(), copy.end());
    EXPECT_EQ(ids(nodes), (std::vector<std::string>{"side", "straight"}));
  }
  // The copy went out of scope with the block, so the count is back at one.
  EXPECT_EQ(kicks.holders(), 1);
  EXPECT_EQ(kicks.size(), 2u);

  XMLNodeSet none = conf.selectXPath("/conf/nothing");
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.size(), 0u);
  // front on an empty set gives a null node, which can be asked isNull.
  EXPECT_TRUE(none.front().isNull());
  EXPECT_TRUE(none.begin() == none.end());
}

TEST_F(XMLNodeTest, PathsSelectElementsFromANode) {
  XMLNodeSet kicks = conf.selectXPath("/conf/kicks/kick");
  XMLNode side = kicks.front();

  std::vector<XMLNode> out;
  EXPECT_EQ(side.selectAll(out, Path("/stancefootmin")), 1u);
  EXPECT_EQ(out.at(0).getProp("y"), "-0.2");
  EXPECT_EQ(out.at(0).getProp("z"), ""); // absent attribute

  out.clear();
  XMLNode straight = *++kicks.begin();
  EXPECT_EQ(straight.selectAll(out, Path("/stancefootmin")), 0u);
  EXPECT_TRUE(out.empty());

  // "/" takes every child, the white-space text between the elements included.
  EXPECT_EQ(side.selectAll(out, Path("/")), 5u);
  EXPECT_EQ(out.size(), 5u);

  // A leading name searches the whole subtree, then "/" steps to direct children.
  out.clear();
  // The temporary set ends with this statement; the element belongs to the document that conf
  // holds.
  XMLNode root(xmlDocGetRootElement(conf.selectXPath("/conf").front()->doc));
  EXPECT_EQ(root.selectAll(out, Path("kicks/kick/kickdir")), 2u);
  EXPECT_EQ(out.at(1).getProp("angle"), "0");

  out.clear();
  // An empty path selects nothing, and neither does a search from a null node.
  EXPECT_EQ(root.selectAll(out, Path("")), 0u);
  EXPECT_EQ(XMLNode().selectAll(out, Path("/")), 0u);
}

// Only nesting reverses the order: "inner" comes before the "outer" around it, while separate
// kicks keep their document order.
TEST_F(XMLNodeTest, FindAllDeepPutsDescendantsBeforeTheirAncestor) {
  XMLNode root = conf.selectXPath("/conf").front();
  std::vector<XMLNode> out;
  EXPECT_EQ(root.findAllDeep(out, "group"), 2u);
  EXPECT_EQ(ids(out), (std::vector<std::string>{"inner", "outer"}));

  out.clear();
  EXPECT_EQ(root.findAllDeep(out, "kick"), 4u);
  EXPECT_EQ(ids(out), (std::vector<std::string>{"side", "straight", "first", "second"}));
}
