#ifndef TESTS_SUPPORT_TESTBEHAVIORS_HH
#define TESTS_SUPPORT_TESTBEHAVIORS_HH

#include "Behavior/Behavior.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

/// Small behaviour types for building configured trees in tests, registered with the
/// BehaviorFactory singleton under their type names:
/// - "Pair": one step of two slots;
/// - "Steps": two steps of one slot each;
/// - "Leaf": no steps; succeeds unless its parameter "/ok" is 0;
/// - "Plain": a leaf made with the two-argument base constructor, so it learns its tree id only from
///   the tree that places it;
/// - "Empty": a creation function that returns no behaviour.
void registerTestBehaviors();

/// Ids of the test behaviours in the order they were constructed() and, for leaves, run.
extern std::vector<std::string> s_constructedLog;
extern std::vector<std::string> s_runLog;

/// One decision as the agent makes it: update, an empty goal, achieveGoal.
bool runDecision(nalt::rf<nalt::Behavior> const& root);

/// The built-in configuration, a test clock and a factory that knows the test behaviours; drops the
/// trees and player classes built by the test.
class TreeFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  /// Loads tests/data/trees/`name`.
  static void load(std::string const& name);
};

} // namespace testsupport

#endif
