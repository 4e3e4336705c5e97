/*
 * Checks how Predicate trees are built, written as text, searched, counted and reused. The helpers
 * list and leaf build trees by hand; the tests then compare the protocol text from toString and
 * generate, or the differently spaced text of operator<<. The pool tests send a tree through
 * recycle and take nodes back with make. Predicate::s_predCount is static state shared by the
 * tests, so those that use it note its value first and compare differences, never absolute
 * numbers.
 */
#include "Predicate/Predicate.hh"
#include "Parser/Parser.hh"
#include "Predicate/PredicatePool.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

using nalt::Predicate;
using nalt::rf;

namespace {

// Pushes the children in the order given, by reference: a node the caller still holds is the same
// object as the one in the tree. Pass ANONYMOUS_LIST as type for a root; an empty name alone still
// gives a named list, written "()".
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

// Goes through operator<<, whose text differs from toString: a childless syn is "(syn )" here but
// "(syn)" there.
std::string diagnostic(rf<Predicate> const& p) {
  std::ostringstream out;
  out << *p;
  return out.str();
}

// Five significant digits are kept, so 12.3456 becomes 12.346. The exponent form starts below 1e-4
// and from 1e5, judged after rounding: 12345 stays as it is, while 99999.5 rounds up to 100000 and
// is written 1e+05. The sign of negative zero is kept.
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
  // Unsigned values keep all their digits; written as %.5g, 4294967295 would shrink to 4.295e+09.
  p->pushLeaf(0u);
  p->pushLeaf(std::numeric_limits<unsigned>::max());
  EXPECT_EQ("(u 0 4294967295)", p->toString());
}

// Joint speeds take a short way to their text: it must agree with %.5g everywhere, at the boundaries
// of the exponents, where the fifth digit rounds up into a new one and half-way between two texts.
TEST(Predicate, NumberTextAgreesWithPrintfOnEveryScale) {
  std::vector<double> values = {1e-4,
                                9.99995e-5,
                                0.00099999,
                                0.000999995,
                                0.0012345,
                                0.00012345,
                                9.99995,
                                9.99994999,
                                99.9995,
                                99999.0,
                                99999.49,
                                99998.5,
                                1.00005,
                                2.50005,
                                0.125,
                                0.0001220703125,
                                3.0517578125e-05,
                                6.1395,
                                351.77,
                                -6.1395,
                                1.5,
                                10000.5,
                                12344.5,
                                1e-17,
                                1e-18,
                                9.99995e-18,
                                3.5e-05,
                                -2.25e-10,
                                9.99996e-10,
                                9.99995e-10,
                                8.8962002844280704e-40,
                                2.2250738585072014e-308,
                                4e-320,
                                9.99996e-100,
                                1.5e-100,
                                1.2345e-99};
  // The fixed seed repeats the same values in each run, so a mismatch can be reproduced.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  for (int i = 0; i < 200000; ++i) {
    // The exponent runs from 0 - 312 = -312 to 317 - 312 = 5, which reaches from subnormal numbers
    // to just below 1e6. The cast to int must come before the subtraction, as the unsigned result
    // of random() would wrap around instead of going negative.
    double value = mantissa(random) * std::pow(10.0, int(random() % 318) - 312);
    values.push_back(random() % 2 ? value : -value);
  }
  // Numbers of few bits, whose fifth digit can be followed by an exact 5.
  for (int i = 1; i < 200000; i += 7)
    values.push_back(i / 1024.0);
  // The quotients above include true ties: 103552 / 1024 is exactly 101.125, half-way between
  // 101.12 and 101.13, so the rounding of ties has to match snprintf too. ASSERT_EQ ends the test
  // at the first mismatch instead of reporting thousands.
  for (double value : values) {
    rf<Predicate> p = list("x");
    p->pushLeaf(value);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.5g", value);
    ASSERT_EQ(expected, p->getChildPredicate(0)->getName()) << value;
  }
}

TEST(Predicate, ProtocolText) {
  rf<Predicate> init = list("init", {list("unum"), list("teamname", {leaf("Vornmantle")})});
  // Adding to the child after the tree is built must show in the text of init, since
  // getChildPredicate hands out the node itself and not a copy.
  init->getChildPredicate(0)->pushLeaf(3u);
  EXPECT_EQ("(init (unum 3) (teamname Vornmantle))", init->toString());
  EXPECT_EQ(init->toString(), nalt::Parser::generate(init));
  // An empty reference has to end the process; the pattern is satisfied by a p anywhere in what is
  // written to stderr.
  EXPECT_DEATH(nalt::Parser::generate(rf<Predicate>()), "p");

  // A blank goes before each child, whatever the name: an anonymous root therefore starts with
  // one, and a named list with an empty name gives "( x)". An anonymous list adds no parentheses,
  // so without children it is empty text.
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
    // The stream returned must be the one passed in, hence the comparison of addresses.
    EXPECT_EQ(&out, &c.tree->generate(out));
    EXPECT_EQ(c.text, out.str());
  }
}

// Unlike the protocol text, this form puts parentheses around an anonymous list, writes a blank
// after a name even when no child follows, and has no blank before the first child of an anonymous
// list.
TEST(Predicate, DiagnosticText) {
  EXPECT_EQ("(syn )", diagnostic(list("syn")));
  EXPECT_EQ("((a ) (b ))", diagnostic(list("", {list("a"), list("b")}, Predicate::ANONYMOUS_LIST)));
  EXPECT_EQ("()", diagnostic(list("", {}, Predicate::ANONYMOUS_LIST)));
  EXPECT_EQ("x", diagnostic(leaf("x")));
  EXPECT_EQ("(see (B (pol 1 2)) x)",
            diagnostic(list("see", {list("B", {list("pol", {leaf("1"), leaf("2")})}), leaf("x")})));
}

// match compares whole names: neither the shorter "po" nor the longer "pole" fits "pol". A leaf
// with an empty name is not ok.
TEST(Predicate, NameRules) {
  EXPECT_FALSE(leaf("")->isOk());
  EXPECT_TRUE(leaf("a")->isOk());
  rf<Predicate> p = list("pol");
  EXPECT_TRUE(p->match("pol"));
  EXPECT_FALSE(p->match("po"));
  EXPECT_FALSE(p->match("pole"));

  // Searches of the tree find predicates by name.
  rf<Predicate> pol = list("pol", {leaf("1")});
  // The predicate sought lies three levels below the root, under See and B; a name that is absent
  // gives an empty result.
  rf<Predicate> tree = list("", {list("See", {list("B", {pol})})}, Predicate::ANONYMOUS_LIST);
  EXPECT_EQ(pol, tree->findDeep("pol"));
  EXPECT_FALSE(tree->findDeep("F1L"));

  // copy takes the name only.
  rf<Predicate> target = list("old", {leaf("kept")});
  // Source and target differ in type and children, so taking over either would show in the checks
  // below.
  target->copy(*leaf("new"));
  EXPECT_EQ("new", target->getName());
  EXPECT_EQ(Predicate::NAMED_LIST, target->getType());
  EXPECT_EQ("(new kept)", target->toString());
}

// Returning the child lets calls be chained to build downwards, as the pool test does with
// push(...)->push(...).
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
    // Root, a, 1, 2 and b make five, and the number leaf is the sixth.
    EXPECT_EQ(before + 6, Predicate::s_predCount);
  }
  EXPECT_EQ(before, Predicate::s_predCount);
}

// The tree offers more than fits: besides the held pair, the root and two nodes for each of the
// s_capacity + 10 lists could be kept, 2 * s_capacity + 21 in all.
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

    // A node from the pool counts as live again: the two held ones plus this one give before + 3.
    // It must come back without its former children, or the text would not be plain "(fresh)".
    rf<Predicate> made = pool.make("fresh", Predicate::NAMED_LIST);
    EXPECT_EQ(nalt::PredicatePool::s_capacity - 1, pool.size());
    EXPECT_EQ(before + 3, Predicate::s_predCount);
    EXPECT_EQ("(fresh)", made->toString());
    rf<Predicate> leafMade = pool.make("2.5", Predicate::LEAF);
    EXPECT_EQ("2.5", leafMade->toString());
    EXPECT_TRUE(leafMade->empty());
  }
  // Kept nodes left the live count when they were recycled, so destroying the pool must not
  // subtract them again.
  EXPECT_EQ(before, Predicate::s_predCount);
}

// A tree the pool made comes back in one pass: what nobody else holds is kept, a held predicate
// stays whole with everything below it, and the kept ones are handed out again.
TEST(PredicatePool, TakesBackItsOwnTreeButWhatIsHeld) {
  // Kept is 9 less the size of the held subtree: holding b keeps 1 and 2 with it, which leaves 9 -
  // 3 = 6; holding d leaves 9 - 2 = 7.
  struct Case {
    std::vector<unsigned> held; // the children's indices from the root to the one held, if any
    std::string heldText;
    std::size_t kept;
  };
  // (a (b 1 2) (c (d 3)) 4): 9 predicates with the anonymous root.
  Case const cases[] = {
      {{}, "", 9},      {{0}, "(a (b 1 2) (c (d 3)) 4)", 1}, {{0, 0}, "(b 1 2)", 6}, {{0, 1, 0}, "(d 3)", 7},
      {{0, 2}, "4", 8},
  };
  for (Case const& c : cases) {
    int before = Predicate::s_predCount;
    {
      nalt::PredicatePool pool;
      rf<Predicate> held;
      // The first round starts with an empty pool; the second draws on what the first left and
      // makes up the rest with new nodes, for example 6 kept and 3 new when b is held.
      for (int message = 0; message < 2; ++message) {
        auto made = [&](char const* name, int type) { return pool.make(name, std::strlen(name), type); };
        rf<Predicate> root = made("", Predicate::ANONYMOUS_LIST);
        rf<Predicate> a = root->push(made("a", Predicate::NAMED_LIST));
        rf<Predicate> b = a->push(made("b", Predicate::NAMED_LIST));
        b->push(made("1", Predicate::LEAF));
        b->push(made("2", Predicate::LEAF));
        rf<Predicate> cList = a->push(made("c", Predicate::NAMED_LIST));
        cList->push(made("d", Predicate::NAMED_LIST))->push(made("3", Predicate::LEAF));
        a->push(made("4", Predicate::LEAF));
        // These local references must go before recycle, or a, b and c would count as held
        // elsewhere and stay out of the pool.
        a = b = cList = rf<Predicate>();
        if (message == 0 && !c.held.empty()) {
          held = root;
          for (unsigned index : c.held)
            held = held->getChildPredicate(index);
        }
        pool.recycle(root);
        EXPECT_FALSE(root);
        if (message == 0) {
          EXPECT_EQ(c.kept, pool.size()) << c.heldText;
          EXPECT_EQ(before + static_cast<int>(9 - c.kept), Predicate::s_predCount) << c.heldText;
        }
      }
      // Checked after the second tree was built and recycled, so a held node that had been reused
      // by mistake would show a changed text.
      if (held) {
        EXPECT_EQ(c.heldText, held->toString());
      }
      EXPECT_EQ(9u, pool.size()) << c.heldText; // the second tree made of the kept ones and new ones
    }
    EXPECT_EQ(before, Predicate::s_predCount) << c.heldText;
  }
}

} // namespace
