/*
 * Checks how two joint behaviors read their joint from the configuration and turn a goal into a
 * joint speed. Construction comes first: a behavior gets an id and a tree name, looks up its joint
 * parameter and throws when the body has no such joint. MoveJoint then takes a Speed from its goal
 * and writes it to the joint and to an action command. MoveJointTo instead computes a speed from
 * an Angle and passes it on, with the joint, in a generated goal. The tests share the singleton
 * models that the fixture starts, so a test needing another configuration or body must set it up
 * before constructing a behavior.
 */
#include "Behavior/MoveJoint.hh"
#include "PrimitiveFixture.hh"

#include <cmath>
#include <gmock/gmock.h>

using namespace nalt;
using behaviortest::PrimitiveFixture;
using testing::StartsWith;

namespace {

// Builds a goal of one disjunct with one conjunct. Each variable gets the same low and high bound,
// so {"Angle", 0.5} becomes the range 0.5 to 0.5; an empty list leaves the conjunct without
// variables.
rf<StateNode> goalOf(std::vector<std::pair<std::string, double>> const& vars) {
  rf<StateNode> goal = new StateNode();
  rf<AndNode> conjunct = goal->addDisjunct()->addConjunct();
  for (auto const& [name, value] : vars)
    conjunct->addVar(name, value, value);
  return goal;
}

class MoveJointTest : public PrimitiveFixture {
protected:
  // The result is null for a joint the body lacks, so callers dereference it just for joints the
  // loaded body has.
  rf<Joint> joint(Types::Joint j) { return model().getJoint(j); }
};

TEST_F(MoveJointTest, JointComesFromTheConfiguration) {
  struct Case {
    char const* file;
    char const* tree;
    char const* id;
    Types::Joint joint;
  } cases[] = {
      {"primitives.xml", "prim", "head1", Types::HEAD1},
      {"primitives.xml", "prim", "head2", Types::HEAD2},
      // The number is read as far as it goes.
      {"bad-primitives.xml", "bad", "trailing", Types::LLEG4},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.id);
    // SetUp has already started the models, and each case may name another file, so they are torn
    // down before every start. The last case's models are left for the fixture's own TearDown.
    TearDown();
    start(c.file, 3);
    rf<MoveJoint> move = new MoveJoint(c.id, c.tree);
    EXPECT_EQ("MoveJoint", move->d_type);
    EXPECT_EQ(c.joint, move->getJoint());
    EXPECT_FALSE(move->d_tree);
    rf<MoveJointTo> moveTo = new MoveJointTo(c.id, c.tree);
    EXPECT_EQ("MoveJointTo", moveTo->d_type);
    EXPECT_EQ(c.joint, moveTo->getJoint());
    ASSERT_TRUE(moveTo->d_tree);
    ASSERT_EQ(1u, moveTo->d_tree->size());
    EXPECT_EQ(1u, moveTo->d_tree->getChild(0)->size());
  }
}

TEST_F(MoveJointTest, MissingOrUnknownJointIsAConfigurationError) {
  TearDown();
  start("bad-primitives.xml", 3);
  // Each firstLine leaves out the class name, so one entry serves both behaviors. The numeric
  // entries probe both ends of the range: -1 below it, 22 past it, and 99999999999, which does not
  // fit a 32-bit int.
  struct Case {
    char const* id;
    std::string firstLine;
  } cases[] = {
      {"nojoint", " behavior requires a joint parameter\n"},
      {"emptyjoint", " behavior: joint parameter '' names no joint of the body\n"},
      {"namedjoint", " behavior: joint parameter 'head1' names no joint of the body\n"},
      {"pastjoints", " behavior: joint parameter '22' names no joint of the body\n"},
      {"negativejoint", " behavior: joint parameter '-1' names no joint of the body\n"},
      {"hugejoint", " behavior: joint parameter '99999999999' names no joint of the body\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.id);
    std::string where = std::string(" (behavior '") + c.id + "' in behavior tree 'bad')\n";
    EXPECT_EQ("MoveJoint" + c.firstLine + where,
              naltError([&] { rf<MoveJoint> b = new MoveJoint(c.id, "bad"); }));
    EXPECT_EQ("MoveJointTo" + c.firstLine + where,
              naltError([&] { rf<MoveJointTo> b = new MoveJointTo(c.id, "bad"); }));
  }
}

TEST_F(MoveJointTest, JointTheBodyLacksIsAConfigurationError) {
  // A body of head and hip joints only.
  SConf::getInstance().parseConf(testsupport::dataPath("conf/mixed-joints.xml"));
  // The body has to be built while the mixed-joints configuration is in place. The behavior file
  // is parsed afterwards because the constructor looks up its parameters there. The same '5th'
  // that names LLEG4 on the shipped body is rejected here, since that joint is null.
  SAgentModel::initialize();
  model().initBody();
  ASSERT_FALSE(model().getJoint(Types::LLEG4));
  SConf::getInstance().parseConf(testsupport::dataPath("behavior/bad-primitives.xml"));
  EXPECT_THAT(naltError([] { rf<MoveJoint> b = new MoveJoint("trailing", "bad"); }),
              StartsWith("MoveJoint behavior: joint parameter '5th' names no joint of the body\n"));
}

TEST_F(MoveJointTest, MoveJointCommandsTheGoalSpeed) {
  receive("(time (now 12.34))");
  rf<MoveJoint> move = new MoveJoint("head2", "prim");
  rf<StateNode> goal = new StateNode();
  // A range rather than a single value shows which speed is taken: 1 to 2 gives the midpoint, 1.5.
  goal->addDisjunct()->addConjunct()->addVar("Speed", 1, 2);
  ConfidenceInterval capability = move->setGoal(goal);
  EXPECT_EQ(1.0, capability.d_value);
  EXPECT_EQ(0.0, capability.d_spread);
  ASSERT_TRUE(move->achieveGoal());
  EXPECT_EQ(1.5, joint(Types::HEAD2)->d_speed);
  EXPECT_DOUBLE_EQ(12.34, model().getJointCommandTime());
  rf<MoveJointAction> action = rf_dynamic_cast<MoveJointAction>(move->d_actionCommand);
  ASSERT_TRUE(action);
  EXPECT_EQ(Types::HEAD2, action->d_joint);
  EXPECT_EQ(1.5, action->d_speed);
  EXPECT_EQ(1u, Behavior::s_actionCommandBehaviors.count(move));

  // Without a speed it fails and leaves everything as it was.
  receive("(time (now 12.36))");
  // The clock has moved on to 12.36, so a failed attempt that still issued a command would show in
  // the command time, which must stay 12.34.
  move->setGoal(goalOf({{"Angle", 0.3}}));
  EXPECT_FALSE(move->achieveGoal());
  EXPECT_EQ(action, move->d_actionCommand);
  EXPECT_EQ(1.5, joint(Types::HEAD2)->d_speed);
  EXPECT_DOUBLE_EQ(12.34, model().getJointCommandTime());
  EXPECT_EQ(1u, Behavior::s_actionCommandBehaviors.size());
  // The command stays registered after the failed attempt; reset is what takes it out of the
  // shared set.
  move->reset();
  EXPECT_TRUE(Behavior::s_actionCommandBehaviors.empty());
}

TEST_F(MoveJointTest, MoveJointToTurnsTheAngleIntoASpeed) {
  rf<MoveJointTo> moveTo = new MoveJointTo("head2", "prim");
  joint(Types::HEAD2)->setAngle(0.2, 0.01);
  // With the joint at 0.2, the speed is the goal angle minus 0.2, cut to MaxSpeed in either
  // direction: -0.5 gives -0.7, limited to -0.1. A MaxSpeed of -1 scales the difference by 180/pi
  // instead, while 0 and NaN leave it unlimited. A Speed without an Angle passes through uncut,
  // even above MaxSpeed.
  struct Case {
    char const* what;
    std::vector<std::pair<std::string, double>> goal;
    double speed;
  } cases[] = {
      {"toward the angle", {{"Angle", 0.5}}, 0.3},
      {"limited", {{"Angle", 0.5}, {"MaxSpeed", 0.1}}, 0.1},
      {"limited backward", {{"Angle", -0.5}, {"MaxSpeed", 0.1}}, -0.1},
      {"within the limit", {{"Angle", 0.25}, {"MaxSpeed", 0.1}}, 0.05},
      {"a gain in degrees", {{"Angle", 0.5}, {"MaxSpeed", -1}}, 0.3 * 180 / M_PI},
      {"no limit", {{"Angle", 0.5}, {"MaxSpeed", 0}}, 0.3},
      {"limit not a number", {{"Angle", 0.5}, {"MaxSpeed", NAN}}, 0.3},
      {"speed passed on", {{"Speed", 2}, {"MaxSpeed", 0.1}}, 2},
      {"the angle before the speed", {{"Speed", 2}, {"Angle", 0.5}}, 0.3},
      {"hold", {}, 0},
      {"hold, whatever the gain", {{"MaxSpeed", -1}}, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    ConfidenceInterval capability = moveTo->setGoal(goalOf(c.goal));
    EXPECT_EQ(0.5, capability.d_value);
    EXPECT_EQ(0.2, capability.d_spread);
    // The generated goal must be the same for either slot argument.
    for (unsigned slot : {0u, 1u}) {
      rf<StateNode> out = moveTo->generateGoal(0, slot);
      ASSERT_EQ(1u, out->size());
      ASSERT_EQ(1u, out->getChild(0)->size());
      rf<AST::Node> conjunct = out->getChild(0)->getChild(0);
      ASSERT_EQ(2u, conjunct->size());
      rf<StateVarNode> speed = rf_dynamic_cast<StateVarNode>(conjunct->getChild(0));
      rf<StateVarNode> jointVar = rf_dynamic_cast<StateVarNode>(conjunct->getChild(1));
      // The variables are read by position, Speed then Joint; a wrong node type stops the test
      // here before it is dereferenced.
      ASSERT_TRUE(speed && jointVar);
      EXPECT_EQ("Speed", speed->getName());
      // The tolerance absorbs rounding in differences such as 0.25 - 0.2. The bounds themselves
      // must match exactly, so that the speed is a single value.
      EXPECT_NEAR(c.speed, speed->getLow(), 1e-12);
      EXPECT_EQ(speed->getLow(), speed->getHigh());
      EXPECT_EQ("Joint", jointVar->getName());
      EXPECT_EQ(Types::HEAD2, jointVar->getLow());
      EXPECT_EQ(Types::HEAD2, jointVar->getHigh());
    }
  }
}

} // namespace
