// Building bodies from hand-written descriptions: the attribute rules and broken descriptions.
#include "AgentModel/AgentModel.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "support/ConfText.hh"

#include <gtest/gtest.h>

#include <cmath>

using namespace nalt;

namespace {

// Feeds hand-written XML to AgentModel::initBody and checks either the body that results or the
// exact error text. The tests go through the BuildBody fixture: SetUp provides the Cochlea,
// useConf installs the text as the configuration, and initBody then reads it, so the configuration
// has to be loaded before the body is built. Results are read back from the model's limbs and
// joints, and from the Cochlea, where building a joint registers its perceptor name. After a
// failed build, expectUnbuilt checks that no part of a half-built body remains.
char const* const twoAnchors =
    R"(<anchor index="0" x="0" y="0" z="0"/><anchor index="1" x="0" y="0" z="0"/>)";

/// A joint element with a unit axis and two zero anchors unless `inside` gives its children.
std::string joint(std::string const& attributes, std::string const& inside = twoAnchors) {
  // The attributes are pasted in as they stand, so they must be well-formed and must not name
  // axisx again. axisy and axisz are left out and count as 0, which makes the axis (1, 0, 0).
  return "<joint " + attributes + R"( axisx="1">)" + inside + "</joint>";
}

// The model is a member, so each test starts with an unbuilt one. Conf and Cochlea are singletons,
// which is why the tests load or initialise them explicitly.
class BuildBody : public testing::Test {
protected:
  // initBody throws when there is no Cochlea, as NeedsConfAndCochlea shows, so it has to exist
  // before a test builds anything.
  void SetUp() override { Singleton<Cochlea>::initialize(); }

  /// Loads a configuration whose agentmodel section holds the elements and builds the body from it.
  void build(std::string const& elements, std::string const& attributes = "") {
    // The attribute text follows the tag name directly, so a non-empty value must begin with a
    // space, as in ' rsg="..."'.
    testsupport::useConf("<conf><agentmodel" + attributes + ">" + elements + "</agentmodel></conf>");
    model.initBody();
  }

  // A failed initBody must leave the model as empty as before: no torso, no entries in either map
  // and no weight. Checking the maps as well as the torso catches parts that were filed before the
  // error was found.
  void expectUnbuilt() {
    EXPECT_FALSE(model.getTorso());
    EXPECT_TRUE(model.getJointMap().empty());
    EXPECT_TRUE(model.getLimbMap().empty());
    EXPECT_EQ(0, model.getTotalWeight());
  }

  // Perceptor names are checked here because building registers them with the Cochlea rather than
  // in the model alone.
  Cochlea& cochlea() { return Singleton<Cochlea>::getInstance(); }

  AgentModel model;
};

// Covers how attributes are read when they are present, missing or out of order. The body is a
// chain of torso, neck and head, so the second joint hangs from the neck and not from the torso.
TEST_F(BuildBody, AttributesOfPartsAndJoints) {
  build(R"(
    <bodypart name="torso" weight="2" sizey="1" sizez="1"/>
    <bodypart name="neck" weight="1"/>
    <bodypart name="head" weight="1" sizex="0.1" sizey="0.2" sizez="0.3"/>
    <joint name="head1" part1="torso" part2="neck" perceptor="p1" effector="e1" axisz="1" min="-90" max="45">
      <anchor index="1" x="0" y="0" z="0.5"/><anchor index="0" x="0" y="0" z="1"/>
    </joint>
    <joint name="head2" part1="neck" part2="head" perceptor="p2" effector="e2" type="hinge" axisx="1">
      <anchor x="1" y="0" z="0"/><anchor x="2" y="0" z="0"/><anchor x="3" y="0" z="0"/>
    </joint>)",
        R"( rsg="other/robot.rsg")");
  EXPECT_EQ("other/robot.rsg", model.getRsg());
  // The weights 2, 1 and 1 add up to 4. Relative weights are shares of that total: 2/4 = 0.5 for
  // the torso and 1/4 = 0.25 for the head.
  EXPECT_EQ(4, model.getTotalWeight());
  rf<Limb> torso = model.getLimb(Types::TORSO);
  ASSERT_TRUE(torso);
  EXPECT_EQ(0.5, torso->d_relativeWeight);
  EXPECT_EQ(0.25, model.getLimb(Types::HEAD)->d_relativeWeight);
  EXPECT_EQ(Eigen::Vector3d::Zero(), torso->d_size); // no sizex: no size
  EXPECT_EQ(Eigen::Vector3d(0.1, 0.2, 0.3), model.getLimb(Types::HEAD)->d_size);

  rf<Joint> head1 = model.getJoint(Types::HEAD1);
  ASSERT_TRUE(head1);
  EXPECT_EQ(Types::HINGE_JOINT, head1->d_type); // no type: a hinge
  EXPECT_EQ("e1", head1->d_effector);
  // Only axisz is given; the two missing components are 0, so the axis still has unit length.
  EXPECT_EQ(Eigen::Vector3d(0, 0, 1), head1->d_axis);
  EXPECT_EQ(Eigen::Vector3d(0, 0, 1), head1->d_anchor1); // the anchor with index 0
  EXPECT_EQ(Eigen::Vector3d(0, 0, 0.5), head1->d_anchor2);
  // Limits are written in degrees and stored in radians: -90 becomes -pi/2 and 45 becomes pi/4.
  EXPECT_DOUBLE_EQ(-M_PI / 2, head1->d_min);
  EXPECT_DOUBLE_EQ(M_PI / 4, head1->d_max);
  EXPECT_EQ(model.getLimb(Types::NECK), head1->d_child);
  // The slot follows from the joint's name, head1, and not from the perceptor's, so an arbitrary
  // perceptor name such as p1 can be used.
  EXPECT_EQ(Cochlea::iHeadJoint1, cochlea().translateInfo("p1"));

  rf<Joint> head2 = model.getJoint(Types::HEAD2);
  // Without index attributes the document order is reversed as well.
  EXPECT_EQ(Eigen::Vector3d(3, 0, 0), head2->d_anchor1);
  // With three anchors the last two count: (3, 0, 0) becomes the first anchor and (2, 0, 0) the
  // second, while (1, 0, 0) goes unused.
  EXPECT_EQ(Eigen::Vector3d(2, 0, 0), head2->d_anchor2);
  EXPECT_EQ(Cochlea::iHeadJoint2, cochlea().translateInfo("p2"));
  // head2 names the neck as its part1, so it is listed there and the torso keeps a single joint.
  ASSERT_EQ(1u, torso->d_joints.size());
  EXPECT_EQ(head1, torso->d_joints[0]);
}

// Five joints hang from the torso, differing in type or in whether their name is known. The
// perceptor checks show which of them get a slot in the Cochlea: iNone means the name was not
// registered.
TEST_F(BuildBody, KindsOfJointAndUnknownNames) {
  build(R"(<bodypart name="torso" weight="1"/><bodypart name="a"/><bodypart name="b"/><bodypart name="c"/>
           <bodypart name="d"/><bodypart name="e"/>)" +
        joint(R"(name="larm1" part1="torso" part2="a" perceptor="pa" type="universal" ujindex="0")") +
        joint(R"(name="larm2" part1="torso" part2="b" perceptor="pb" type="universal" ujindex="1")") +
        joint(R"(name="larm3" part1="torso" part2="c" perceptor="pc" type="torque")") +
        joint(R"(name="larm4" part1="torso" part2="d" perceptor="pd" type="ball")") +
        joint(R"(name="wrist" part1="torso" part2="e" perceptor="pe")"));
  EXPECT_EQ(Types::UNIVERSAL_JOINT, model.getJoint(Types::LARM1)->d_type);
  EXPECT_EQ(Cochlea::iLArmJoint1, cochlea().translateInfo("pa"));
  // The second axis of a universal joint is reported with the first.
  EXPECT_EQ(Types::UNIVERSAL_JOINT, model.getJoint(Types::LARM2)->d_type);
  EXPECT_EQ(1, model.getJoint(Types::LARM2)->d_ujIndex);
  EXPECT_EQ(Cochlea::iNone, cochlea().translateInfo("pb"));
  EXPECT_EQ(Types::TORQUE_JOINT, model.getJoint(Types::LARM3)->d_type);
  EXPECT_EQ(Cochlea::iLArmJoint3, cochlea().translateInfo("pc"));
  // An unknown type does not stop the build. The joint is kept with type 0, but its perceptor gets
  // no slot even though larm4 is a known joint name.
  EXPECT_EQ(0, model.getJoint(Types::LARM4)->d_type);
  EXPECT_EQ(Cochlea::iNone, cochlea().translateInfo("pd"));
  // Names outside the tables are filed under the count.
  EXPECT_EQ("wrist", model.getJoint(Types::NJOINTS)->d_name);
  // The parts a to e are all outside the name table and so share one key. The lookup yields e, the
  // part on the last joint.
  EXPECT_EQ("e", model.getLimb(Types::NBODYPARTS)->d_name);
  // Filing a joint under the count does not add its name to the name table.
  EXPECT_EQ(0u, model.getJointNameMap().count("wrist"));
  // A part without a weight attribute weighs 0, so the torso's 1 is the whole total and part e has
  // the share 0/1 = 0.
  EXPECT_EQ(1, model.getTotalWeight());
  EXPECT_EQ(0, model.getLimb(Types::NBODYPARTS)->d_relativeWeight);
}

// part2 may name another joint instead of a body part. Here lleg1 carries lleg2, which has no
// part1 because it is reached through lleg1, and lleg2 in turn carries the limb.
TEST_F(BuildBody, ChainedJoints) {
  build(R"(<bodypart name="torso" weight="1"/><bodypart name="lhip2" weight="3"/>)" +
        joint(R"(name="lleg1" part1="torso" part2="lleg2" min="-90" max="1")",
              R"(<anchor index="0" x="0.1" y="0" z="0"/><anchor index="1" x="0" y="0" z="0"/>)") +
        joint(R"(name="lleg2" part2="lhip2" min="10" max="20")",
              R"(<anchor index="0" x="0" y="0" z="0"/><anchor index="1" x="0" y="0" z="0.2"/>)"));
  rf<Joint> first = model.getJoint(Types::LLEG1);
  rf<Joint> second = model.getJoint(Types::LLEG2);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second, first->d_child);
  EXPECT_EQ(model.getLimb(Types::LHIP2), second->d_child);
  // A chained joint has no limits of its own, and joints weigh nothing.
  EXPECT_EQ(0, second->d_min);
  // The element asks for 10 to 20 degrees, so a zero here shows that those values were passed
  // over.
  EXPECT_EQ(0, second->d_max);
  // Torso 1 and hip 3 make 4, which gives the hip 3/4 = 0.75. The limb behind two chained joints
  // is counted once.
  EXPECT_EQ(4, model.getTotalWeight());
  EXPECT_EQ(0.75, model.getLimb(Types::LHIP2)->d_relativeWeight);
}

// Each case breaks one rule of the description and expects initBody to throw with a message naming
// the culprit. The same model is used for all cases, so leftovers from one failure would show up
// in the check after it.
TEST_F(BuildBody, BrokenDescriptions) {
  std::string const torso = R"(<bodypart name="torso" weight="1"/>)";
  std::string const neck = R"(<bodypart name="neck" weight="1"/>)";
  // One broken description with the error it must cause.
  struct Case {
    // Label printed when a case fails, since the cases share the same assertions.
    char const* what;
    // Either a whole document starting with <conf> or just the elements of the agentmodel section,
    // which the loop below wraps.
    std::string conf;
    // The message without the prefix that the cases share. When two rules are broken the more
    // specific one is reported: a torso of 1 and a neck of -2 total -1, yet the message names the
    // neck and not the total.
    std::string message;
  } const cases[] = {
      {"no section", "<conf><parameters/></conf>", "'/conf/agentmodel' not found."},
      {"no torso", "<conf><agentmodel>" + neck + "</agentmodel></conf>",
       "'/conf/agentmodel/bodypart[@name='torso']' not found."},
      {"missing part", torso + joint(R"(name="head1" part1="torso" part2="nothing")"),
       "joint 'head1' carries 'nothing', which the body does not describe."},
      {"no part2", torso + joint(R"(name="head1" part1="torso")"),
       "joint 'head1' carries '', which the body does not describe."},
      {"cycle to the torso",
       torso + neck + joint(R"(name="head1" part1="torso" part2="neck")") +
           joint(R"(name="head2" part1="neck" part2="torso")"),
       "'torso' is reached twice: the part2 references must form a tree."},
      {"cycle of joints",
       torso + joint(R"(name="head1" part1="torso" part2="head2")") + joint(R"(name="head2" part2="head1")"),
       "'head1' is reached twice: the part2 references must form a tree."},
      {"shared part",
       torso + neck + joint(R"(name="head1" part1="torso" part2="neck")") +
           joint(R"(name="head2" part1="torso" part2="neck")"),
       "'neck' is reached twice: the part2 references must form a tree."},
      {"one anchor",
       torso + neck + joint(R"(name="head1" part1="torso" part2="neck")", "<anchor index=\"0\"/>"),
       "joint 'head1' needs two anchors."},
      {"no weights",
       R"(<bodypart name="torso"/><bodypart name="neck" weight="0"/>)" +
           joint(R"(name="head1" part1="torso" part2="neck")"),
       "the body's total weight is not above 0."},
      {"weight not a number", R"(<bodypart name="torso" weight="heavy"/>)",
       "the body's total weight is not above 0."},
      {"negative weight",
       torso + R"(<bodypart name="neck" weight="-2"/>)" + joint(R"(name="head1" part1="torso" part2="neck")"),
       "body part 'neck' has a negative weight."},
      {"no axis",
       torso + neck + R"(<joint name="head1" part1="torso" part2="neck">)" + twoAnchors + "</joint>",
       "joint 'head1' needs a unit axis."},
      {"long axis",
       torso + neck + R"(<joint name="head1" part1="torso" part2="neck" axisx="1" axisy="1">)" + twoAnchors +
           "</joint>",
       "joint 'head1' needs a unit axis."},
  };
  for (auto const& c : cases) {
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with <conf>. The cases for a missing section and a missing torso need that form.
    std::string conf =
        c.conf.rfind("<conf>", 0) == 0 ? c.conf : "<conf><agentmodel>" + c.conf + "</agentmodel></conf>";
    testsupport::useConf(conf);
    // The exception is caught by hand because its text is compared. ADD_FAILURE does not leave the
    // test, so the remaining cases still run.
    try {
      model.initBody();
      ADD_FAILURE() << c.what << ": built";
    } catch (std::runtime_error const& e) {
      // The left side is a std::string, so the comparison is by content and not by pointer.
      EXPECT_EQ("AgentModel::initBody: " + c.message, e.what()) << c.what;
    }
    expectUnbuilt();
  }
}

// A chain of 300 joints that otherwise keeps the rules: it has no cycle, its weights are positive,
// and its axes and anchors are valid. That leaves the depth of the nesting as the reason for
// refusal.
TEST_F(BuildBody, RunawayNesting) {
  std::string elements = R"(<bodypart name="torso" weight="1"/>)";
  std::string previous = "torso";
  for (int i = 0; i < 300; ++i) {
    std::string part = "p" + std::to_string(i);
    // Round 0 adds part p0 and joint j0 from the torso to p0, round 1 adds p1 and j1 from p0 to
    // p1, and so on. Each joint therefore lies one level deeper than the one before.
    elements +=
        R"(<bodypart name=")" + part + R"(" weight="1"/>)" +
        joint(R"(name="j)" + std::to_string(i) + R"(" part1=")" + previous + R"(" part2=")" + part + R"(")");
    previous = part;
  }
  EXPECT_THROW(build(elements), std::runtime_error);
  // The error arises far down the chain, after parts above it were reached, and must still leave
  // nothing behind.
  expectUnbuilt();
}

// Calls the initBody overload that builds from one element and a parent joint and returns the
// weight of what it built.
TEST_F(BuildBody, PartsBuiltOneByOne) {
  // The std::string around the first element is needed because two string literals cannot be
  // joined with +. The neck is described after the joint that carries it, so references may point
  // forward in the document.
  testsupport::useConf("<conf><agentmodel>" + std::string(R"(<bodypart name="torso" weight="2"/>)") +
                       joint(R"(name="head1" part1="torso" part2="neck")") +
                       R"(<bodypart name="neck" weight="0.5"/></agentmodel></conf>)");
  // The torso is the first bodypart in the document, so front() selects it and not the neck.
  XMLNode torso = Singleton<Conf>::getInstance().selectXPath("/conf/agentmodel/bodypart").front();
  // An empty parent marks the root. The result includes the parts hanging below: 2 for the torso
  // plus 0.5 for the neck.
  EXPECT_EQ(2.5, model.initBody(torso, rf<Joint>()));
  EXPECT_EQ("torso", model.getTorso()->d_name);
  // A joint element needs a joint to hang from.
  XMLNode joint = Singleton<Conf>::getInstance().selectXPath("/conf/agentmodel/joint").front();
  try {
    // The empty parent that suits the torso is refused for a joint element, and the message names
    // the joint.
    model.initBody(joint, rf<Joint>());
    ADD_FAILURE() << "built a joint without a parent";
  } catch (std::runtime_error const& e) {
    EXPECT_STREQ("AgentModel::initBody: joint 'head1' is reached without a joint to hang from.", e.what());
  }
  // A node that refers to no element must lead to an exception as well.
  XMLNode none;
  EXPECT_THROW(model.initBody(none, rf<Joint>()), std::runtime_error);
}

// Removes one singleton at a time and expects initBody to throw instead of working without it.
TEST_F(BuildBody, NeedsConfAndCochlea) {
  build(R"(<bodypart name="torso" weight="1"/>)");
  EXPECT_EQ("nao/nao.rsg", model.getRsg()); // kept when the section names no scene
  // The model has already been built once, so the throw shows that initBody goes back to the
  // configuration on each call.
  Singleton<Conf>::destroy();
  EXPECT_THROW(model.initBody(), std::runtime_error);
  // With a configuration in place again and a description that follows the rules, the Cochlea is
  // the one thing missing from the second attempt. The neck has no weight, but the torso's 1 keeps
  // the total above 0.
  testsupport::useConf(R"(<conf><agentmodel><bodypart name="torso" weight="1"/><bodypart name="neck"/>)" +
                       joint(R"(name="head1" part1="torso" part2="neck")") + "</agentmodel></conf>");
  Singleton<Cochlea>::destroy();
  EXPECT_THROW(model.initBody(), std::runtime_error);
}

} // namespace
