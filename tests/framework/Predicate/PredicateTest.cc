#include "Predicate/Predicate.hh"
#include "Parser/Parser.hh"
#include "Predicate/PredicatePool.hh"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

using nalt::Predicate;
using nalt::rf;

namespace {

rf<Predicate> list(std::string name, std::initializer_list<rf<Predicate>> children = {},
                   int type = Predicate::NAMED_LIST) {
  rf<Predicate> p = new Predicate(name, type);
  for (auto const& child : children)
    p->push(child);
  return p;
}

rf<Predicate> leaf(std::string text) {
  return new Predicate(text, Predicate::LEAF);
}

std::string diagnostic(rf<Predicate> const& p) {
  std::ostringstream out;
  out << *p;
  return out.str();
}

TEST(Predicate, NumberLeavesAreWrittenAsPercentPoint5g) {
  struct Case {
    double value;
    char const* text;
  } cases[] = {{12.3456, "12.346"}, {180.0, "180"},   {-90.0, "-90"},           {0.0, "0"},
               {-0.0, "-0"},        {0.5, "0.5"},     {123456.0, "1.2346e+05"}, {99999.5, "1e+05"},
               {-1e-7, "-1e-07"},   {1e-4, "0.0001"}, {1e-5, "1e-05"},          {12345.0, "12345"}};
  for (auto const& c : cases) {
    rf<Predicate> p = list("x");
    p->pushLeaf(c.value);
    ASSERT_EQ(1u, p->size());
    rf<Predicate> child = p->getChildPredicate(0);
    EXPECT_EQ(Predicate::LEAF, child->getType());
    EXPECT_EQ(c.text, child->getName()) << c.value;
  }

  rf<Predicate> p = list("u");
  p->pushLeaf(0u);
  p->pushLeaf(std::numeric_limits<unsigned>::max());
  EXPECT_EQ("(u 0 4294967295)", p->toString());
}

TEST(Predicate, ProtocolText) {
  rf<Predicate> init = list("init", {list("unum"), list("teamname", {leaf("Vornmantle")})});
  init->getChildPredicate(0)->pushLeaf(3u);
  EXPECT_EQ("(init (unum 3) (teamname Vornmantle))", init->toString());
  EXPECT_EQ(init->toString(), nalt::Parser::generate(init));
  EXPECT_DEATH(nalt::Parser::generate(rf<Predicate>()), "p");

  struct Case {
    rf<Predicate> tree;
    char const* text;
  } cases[] = {
      {list("syn"), "(syn)"},
      {list("", {list("a"), list("b")}, Predicate::ANONYMOUS_LIST), " (a) (b)"},
      {list("", {}, Predicate::ANONYMOUS_LIST), ""},
      {leaf(""), ""},
      {list(""), "()"},
      {list("", {leaf("x")}), "( x)"},
  };
  for (auto const& c : cases) {
    EXPECT_EQ(c.text, c.tree->toString());
    std::ostringstream out;
    EXPECT_EQ(&out, &c.tree->generate(out));
    EXPECT_EQ(c.text, out.str());
  }
}

TEST(Predicate, DiagnosticText) {
  EXPECT_EQ("(syn )", diagnostic(list("syn")));
  EXPECT_EQ("((a ) (b ))", diagnostic(list("", {list("a"), list("b")}, Predicate::ANONYMOUS_LIST)));
  EXPECT_EQ("()", diagnostic(list("", {}, Predicate::ANONYMOUS_LIST)));
  EXPECT_EQ("x", diagnostic(leaf("x")));
  EXPECT_EQ("(see (B (pol 1 2)) x)",
            diagnostic(list("see", {list("B", {list("pol", {leaf("1"), leaf("2")})}), leaf("x")})));
}

TEST(Predicate, NameRules) {
  EXPECT_FALSE(leaf("")->isOk());
  EXPECT_TRUE(leaf("a")->isOk());
  rf<Predicate> p = list("pol");
  EXPECT_TRUE(p->match("pol"));
  EXPECT_FALSE(p->match("po"));
  EXPECT_FALSE(p->match("pole"));

  // Searches of the tree find predicates by name.
  rf<Predicate> pol = list("pol", {leaf("1")});
  rf<Predicate> tree = list("", {list("See", {list("B", {pol})})}, Predicate::ANONYMOUS_LIST);
  EXPECT_EQ(pol, tree->findDeep("pol"));
  EXPECT_FALSE(tree->findDeep("F1L"));

  // copy takes the name only.
  rf<Predicate> target = list("old", {leaf("kept")});
  target->copy(*leaf("new"));
  EXPECT_EQ("new", target->getName());
  EXPECT_EQ(Predicate::NAMED_LIST, target->getType());
  EXPECT_EQ("(new kept)", target->toString());
}

TEST(Predicate, PushReturnsTheChild) {
  rf<Predicate> p = list("a");
  rf<Predicate> child = list("b");
  EXPECT_EQ(child.get(), p->push(child).get());
  EXPECT_EQ(child, p->getChildPredicate(0));
}

TEST(Predicate, LiveCountReturnsAfterATreeIsReleased) {
  int before = Predicate::s_predCount;
  {
    rf<Predicate> tree = list("", {list("a", {leaf("1"), leaf("2")}), list("b")}, Predicate::ANONYMOUS_LIST);
    tree->pushLeaf(1.5);
    EXPECT_EQ(before + 6, Predicate::s_predCount);
  }
  EXPECT_EQ(before, Predicate::s_predCount);
}

TEST(PredicatePool, KeepsWhatNobodyElseHoldsUpToItsCapacity) {
  int before = Predicate::s_predCount;
  {
    nalt::PredicatePool pool;
    rf<Predicate> held = list("held", {leaf("1")});
    rf<Predicate> root = list("", {held}, Predicate::ANONYMOUS_LIST);
    for (std::size_t i = 0; i < nalt::PredicatePool::s_capacity + 10; ++i)
      root->push(list("x", {leaf("y")}));
    held = root->getChildPredicate(0);

    pool.recycle(root);
    EXPECT_FALSE(root);
    EXPECT_EQ(nalt::PredicatePool::s_capacity, pool.size());
    // Kept ones are off the live count, the ones beyond the capacity are gone: only the held
    // subtree is left, whole.
    EXPECT_EQ(before + 2, Predicate::s_predCount);
    EXPECT_EQ("(held 1)", held->toString());

    rf<Predicate> made = pool.make("fresh", Predicate::NAMED_LIST);
    EXPECT_EQ(nalt::PredicatePool::s_capacity - 1, pool.size());
    EXPECT_EQ(before + 3, Predicate::s_predCount);
    EXPECT_EQ("(fresh)", made->toString());
    rf<Predicate> leafMade = pool.make("2.5", Predicate::LEAF);
    EXPECT_EQ("2.5", leafMade->toString());
    EXPECT_TRUE(leafMade->empty());
  }
  EXPECT_EQ(before, Predicate::s_predCount);
}

} // namespace
