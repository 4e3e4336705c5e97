/*
 * Checks how a joint behaviour turns a goal's angle into a speed for one joint, and which joint
 * parameters it rejects. Each test first loads behaviour XML with start, then constructs the
 * behaviour, which reads its parameters there and then. Goals go in through setGoal and the result
 * comes back from generateGoal, computed from the current angle and limits of the shared body
 * model.
 */
#include "Behavior/PIDMoveJointTo/PIDMoveJointTo.hh"
#include "NaltException/NaltException.hh"
#include "support/JointTree.hh"
#include "support/TestData.hh"

#include <cmath>
#include <functional>
#include <gmock/gmock.h>

using nalt::Types;
using testing::StartsWith;
using vorn::PIDMoveJointTo;

namespace {

class PIDMoveJointToTest : public testsupport::JointFixture {
protected:
  static nalt::rf<nalt::StateNode> goalOf(std::vector<std::pair<std::string, double>> const& vars) {
    nalt::rf<nalt::StateNode> goal = new nalt::StateNode();
    // All variables share one conjunct, each as an interval of zero width. An empty list still
    // yields that conjunct, which is the goal of the "hold" case.
    nalt::rf<nalt::AndNode> conjunct = goal->addDisjunct()->addConjunct();
    for (auto const& var : vars)
      conjunct->addVar(var.first, var.second, var.second);
    return goal;
  }

  /// The text of the NaltException that `make` throws; empty when it throws none.
  static std::string naltError(std::function<void()> const& make) {
    // The exception is thrown as a pointer, so the handler must catch a pointer and delete it,
    // after copying the text out.
    try {
      make();
    } catch (nalt::NaltException* e) {
      std::string text = e->what();
      delete e;
      return text;
    }
    // An empty text matches none of the expected messages, so a missing throw fails the test.
    return std::string();
  }

  static nalt::rf<PIDMoveJointTo> make(std::string const& id) { return new PIDMoveJointTo(id, "t"); }

  static std::string pid(std::string const& id, std::string const& params) {
    return "<behavior id=\"" + id + "\" type=\"PIDMoveJointTo\"><param>" + params + "</param></behavior>";
  }
};

TEST_F(PIDMoveJointToTest, TurnsTheAngleIntoAProportionalSpeed) {
  // The first behaviour sets no gain and so shows the default, 0.25. The spaces around the 5 must
  // not stop it from being read as a number.
  start(pid("head1", "<joint>0</joint>") + pid("hip", " <joint> 5 </joint><gain>0.5</gain>"));
  nalt::rf<PIDMoveJointTo> head = make("head1");
  nalt::rf<nalt::Joint> joint = model().getJoint(Types::HEAD1);
  joint->setAngle(0.1, 0.01);
  double const maxAngle = joint->d_max; // 120 degrees
  // With the joint at 0.1, a goal of 0.5 leaves 0.4, and 0.4 * 0.25 = 0.1. A positive MaxSpeed
  // caps the size of the speed and keeps its sign: -0.6 * 0.25 = -0.15 becomes -0.05. A negative
  // one scales instead, by its size turned from radians to degrees: 0.01 gives 0.573, so 0.1
  // becomes 0.0573. For -1e307 that conversion overflows, and the speed is 0.
  struct Case {
    char const* what;
    std::vector<std::pair<std::string, double>> goal;
    double speed;
  } cases[] = {
      {"default gain", {{"Angle", 0.5}}, 0.1},
      {"capped", {{"Angle", 0.5}, {"MaxSpeed", 0.05}}, 0.05},
      {"capped backwards", {{"Angle", -0.5}, {"MaxSpeed", 0.05}}, -0.05},
      {"within the cap", {{"Angle", 0.2}, {"MaxSpeed", 0.05}}, 0.025},
      {"a gain in degrees", {{"Angle", 0.5}, {"MaxSpeed", -0.01}}, 0.05729577951308232},
      {"no cap", {{"Angle", 0.5}, {"MaxSpeed", 0}}, 0.1},
      {"the goal's gain", {{"Angle", 0.5}, {"Gain", 0.5}}, 0.2},
      {"beyond the limit", {{"Angle", 3}}, 0.25 * (maxAngle - 0.1)},
      {"below the limit", {{"Angle", -3}}, 0.25 * (-maxAngle - 0.1)},
      {"speed passed on", {{"Speed", 2}, {"MaxSpeed", 0.05}}, 2},
      {"the angle before the speed", {{"Speed", 2}, {"Angle", 0.5}}, 0.1},
      {"hold", {}, 0},
      {"angle not a number", {{"Angle", NAN}}, 0},
      {"speed not finite", {{"Speed", INFINITY}}, 0},
      {"gain overflowing", {{"Angle", 0.5}, {"MaxSpeed", -1e307}}, 0},
  };
  // One behaviour serves all cases, so nothing may linger from the previous goal: after the case
  // with Gain 0.5, the limit cases expect 0.25 again.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    nalt::ConfidenceInterval capability = head->setGoal(goalOf(c.goal));
    EXPECT_EQ(0.5, capability.d_value);
    EXPECT_EQ(0.2, capability.d_spread);
    nalt::rf<nalt::StateNode> out = head->generateGoal(0, 0);
    // These sizes are asserted, not just expected, because the lines below index into the
    // children.
    ASSERT_EQ(1u, out->size());
    ASSERT_EQ(1u, out->getChild(0)->size());
    nalt::rf<nalt::AST::Node> conjunct = out->getChild(0)->getChild(0);
    ASSERT_EQ(2u, conjunct->size());
    auto speed = nalt::rf_dynamic_cast<nalt::StateVarNode>(conjunct->getChild(0));
    auto jointVar = nalt::rf_dynamic_cast<nalt::StateVarNode>(conjunct->getChild(1));
    ASSERT_TRUE(speed && jointVar);
    EXPECT_EQ("Speed", speed->getName());
    EXPECT_NEAR(c.speed, speed->getLow(), 1e-15);
    EXPECT_EQ(speed->getLow(), speed->getHigh());
    EXPECT_EQ("Joint", jointVar->getName());
    EXPECT_EQ(Types::HEAD1, jointVar->getLow());
    EXPECT_EQ(Types::HEAD1, jointVar->getHigh());
  }

  // A joint whose limits are both 0 is not limited; "/gain" sets the default gain.
  nalt::rf<PIDMoveJointTo> hip = make("hip");
  EXPECT_EQ(Types::LLEG4, hip->getJoint());
  nalt::rf<nalt::Joint> knee = model().getJoint(Types::LLEG4);
  // With the limits removed, the goal of 3 is not clamped: 3 * 0.5 = 1.5.
  knee->d_min = knee->d_max = 0;
  knee->setAngle(0, 0.01);
  hip->setGoal(goalOf({{"Angle", 3}}));
  EXPECT_EQ(1.5, hip->generateGoal(0, 0)->getMean("Speed"));
}

TEST_F(PIDMoveJointToTest, JointParameterIsChecked) {
  struct Case {
    char const* joint;
    char const* error;
  } cases[] = {
      {"", "PIDMoveJointTo behavior: joint parameter '' is not a joint number from 0 to 21\n"},
      {"22", "PIDMoveJointTo behavior: joint parameter '22' is not a joint number from 0 to 21\n"},
      {"-1", "PIDMoveJointTo behavior: joint parameter '-1' is not a joint number from 0 to 21\n"},
      {"5th", "PIDMoveJointTo behavior: joint parameter '5th' is not a joint number from 0 to 21\n"},
      {"99999999999999999999", "PIDMoveJointTo behavior: joint parameter '99999999999999999999' is not"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.joint);
    start(pid("p", std::string("<joint>") + c.joint + "</joint>"));
    // Only the start of the message is compared; the behaviour and tree names follow it. The
    // twenty-digit number is too large for 64 bits and must be refused, not wrapped into range.
    EXPECT_THAT(naltError([] { make("p"); }), StartsWith(c.error));
    // Ends this case's start before the next one. The last start in the test is left to the
    // TearDown that the framework runs itself.
    TearDown();
  }
  start(pid("p", "<gain>1</gain>"));
  EXPECT_EQ("PIDMoveJointTo behavior requires a joint parameter\n (behavior 'p' in behavior tree 't')\n",
            naltError([] { make("p"); }));
  TearDown();

  // A body of head and hip joints only has no knee.
  start(pid("p", "<joint>5</joint>"), "<xi:include href=\"" + testsupport::dataPath("conf/mixed-joints.xml") +
                                          "\" xpointer=\"xpointer(/conf/agentmodel)\"/>");
  // Joint 5 is within 0 to 21, so the error below can come only from the body lacking that joint.
  ASSERT_FALSE(model().getJoint(Types::LLEG4));
  EXPECT_THAT(naltError([] { make("p"); }),
              StartsWith("PIDMoveJointTo behavior: joint parameter '5' names no joint of the body\n"));
}

} // namespace
