/*
 * Checks goals, trees of disjuncts holding conjuncts holding variables, and the lookups of
 * variables, means and vectors by name. A vector is stored as three variables whose names end in
 * X, Y and Z, and is read back from the means of their ranges. Lookups walk the tree in order and
 * the first node that answers decides, so the order in which the tests add variables matters.
 */
#include "AST/Goal.hh"

#include <gtest/gtest.h>

using nalt::rf;
using nalt::StateNode;
using nalt::StateVarNode;

namespace {

TEST(Goal, VectorsAndRanges) {
  rf<StateNode> goal = new StateNode();
  auto conj = goal->addDisjunct()->addConjunct();
  // One vector makes PosX, PosY and PosZ, each with equal low and high ends; the third is read
  // below as 3 to 3.
  conj->addVar("Pos", Eigen::Vector3d(1, 2, 3));
  // Each component becomes a range and reads back as its middle: 0 to 2, 0 to 4 and 0 to 6 give
  // (1, 2, 3).
  conj->addVar("Range", Eigen::Vector3d(0, 0, 0), Eigen::Vector3d(2, 4, 6));
  conj->addVar("", Eigen::Vector3d(7, 8, 9));
  EXPECT_EQ(Eigen::Vector3d(1, 2, 3), goal->getVector("Pos"));
  EXPECT_EQ(Eigen::Vector3d(1, 2, 3), goal->getVector("Range"));
  EXPECT_EQ(Eigen::Vector3d(7, 8, 9), goal->getVector(""));
  auto z = goal->findVar("PosZ");
  ASSERT_TRUE(z);
  EXPECT_EQ(3, z->getLow());
  EXPECT_EQ(3, z->getHigh());
  EXPECT_EQ("PosZ", z->getName());
  EXPECT_DOUBLE_EQ(3, goal->getMean("RangeZ"));
}

TEST(Goal, TwoVectorsInOneSearchAnswerAsTwoSearches) {
  // The first of several disjuncts holding a name answers, as for a search of its own; a vector's
  // components may lie in different conjuncts.
  rf<StateNode> goal = new StateNode();
  // TargetPos is split on purpose: X comes from this conjunct and Y and Z from the next, giving
  // (4, 6, 0), since 5 to 7 has the mean 6. FaceDir is in both, and the first one, (1, 0, 0), must
  // answer.
  auto first = goal->addDisjunct()->addConjunct();
  first->addVar("FaceDir", Eigen::Vector3d(1, 0, 0));
  first->addVar("TargetPosX", 4, 4);
  first->addVar("Type", "Walk");
  auto second = goal->addDisjunct()->addConjunct();
  second->addVar("TargetPosY", 5, 7);
  second->addVar("TargetPosZ", 0, 0);
  second->addVar("FaceDir", Eigen::Vector3d(0, 1, 0));
  second->addVar("Dir", Eigen::Vector3d(2, 3, 0));

  struct Case {
    char const* first;
    char const* second;
  };
  // The pairs cover both orders, a name that is the ending of another, and the same name asked
  // twice.
  for (Case const& c : {Case{"FaceDir", "TargetPos"}, Case{"TargetPos", "FaceDir"}, Case{"FaceDir", "Dir"},
                        Case{"Dir", "Dir"}, Case{"", "FaceDir"}}) {
    SCOPED_TRACE(std::string(c.first) + " " + c.second);
    // The start values occur in none of the goal's vectors, so an output left unwritten would show
    // in the comparison.
    Eigen::Vector3d a(9, 9, 9);
    Eigen::Vector3d b(9, 9, 9);
    bool const hasFirst = std::string(c.first) != "";
    if (!hasFirst) {
      // With an empty name the components would be plain X, Y and Z, which this goal does not
      // have, so the search throws.
      EXPECT_THROW(goal->getVectors(c.first, a, c.second, b), std::runtime_error);
      continue;
    }
    goal->getVectors(c.first, a, c.second, b);
    EXPECT_EQ(goal->getVector(c.first), a);
    EXPECT_EQ(goal->getVector(c.second), b);
  }
  Eigen::Vector3d a;
  Eigen::Vector3d b;
  try {
    // FaceDir can be found and Speed cannot: the error must name the one that is missing.
    goal->getVectors("FaceDir", a, "Speed", b);
    FAIL();
  } catch (std::runtime_error const& e) {
    EXPECT_STREQ("Vector var node 'Speed' not found in Goal", e.what());
  }
}

TEST(Goal, MissingVariablesAreClearErrors) {
  rf<StateNode> goal = new StateNode();
  auto conj = goal->addDisjunct()->addConjunct();
  // PosZ is left out: two of three components do not make a vector, and the error names the
  // vector, not the component.
  conj->addVar("PosX", 1, 1);
  conj->addVar("PosY", 2, 2);
  try {
    goal->getVector("Pos");
    FAIL();
  } catch (std::runtime_error const& e) {
    EXPECT_STREQ("Vector var node 'Pos' not found in Goal", e.what());
  }
  EXPECT_THROW(goal->getMean("Speed"), std::runtime_error);
  EXPECT_FALSE(goal->findVar("Speed"));
}

TEST(Goal, TextVariablesAndSearchOrder) {
  rf<StateNode> goal = new StateNode();
  goal->addDisjunct()->addConjunct()->addVar("Type", "Walk");
  auto second = goal->addDisjunct()->addConjunct();
  // The first Speed, 1 to 3, gives the mean 2; the later one at 10 must not be reached or mixed
  // in.
  second->addVar("Speed", 1, 3);
  goal->addDisjunct()->addConjunct()->addVar("Speed", 10, 10);

  auto type = goal->findVar("Type");
  ASSERT_TRUE(type);
  EXPECT_EQ("Walk", type->getTextValue());
  EXPECT_EQ("Type", type->getTextName());
  // A text variable keeps its name and value as texts apart from the numeric ones, so its ordinary
  // name is empty and its range is 0 to 0, although findVar() finds it by "Type".
  EXPECT_EQ("", type->getName());
  EXPECT_EQ(0, type->getLow());
  EXPECT_EQ(0, type->getHigh());
  EXPECT_EQ(type, goal->findVar("")); // every variable answers to the empty key
  EXPECT_EQ(2, goal->getMean("Speed"));

  EXPECT_FALSE(goal->isOk());
  EXPECT_TRUE(goal->getChild(0)->isOk());
  EXPECT_TRUE(goal->getChild(0)->getChild(0)->isOk());
  EXPECT_TRUE(type->isOk());
}

/// A variable of a class of its own.
class Tagged : public StateVarNode {
public:
  // The range 4 to 6 gives the mean 5 expected below, showing that a class derived from the
  // variable node is found like the base class.
  Tagged() : StateVarNode("Tag", 4, 6) {}
};

/// A node that answers to a key without being a variable.
class Impostor : public nalt::AST::Node {
public:
  Impostor() : nalt::AST::Node(5) {}
  bool match(std::string const& key) const override { return key == "Fake"; }
};

TEST(Goal, OnlyVariablesAreFoundAsVariables) {
  rf<StateNode> goal = new StateNode();
  auto conj = goal->addDisjunct()->addConjunct();
  // The impostor goes in before the real variable Fake. The search stops at the first node that
  // answers, finds it is no variable, and returns nothing instead of looking further.
  conj->addChild(new Impostor());
  conj->addChild(new Tagged());
  conj->addVar("Fake", 1, 1);
  ASSERT_TRUE(goal->findVar("Tag"));
  EXPECT_EQ(5, goal->getMean("Tag"));
  // The first node answering to the key is no variable.
  EXPECT_FALSE(goal->findVar("Fake"));
}

} // namespace
