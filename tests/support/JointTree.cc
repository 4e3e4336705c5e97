/*
 * Runs configured behaviour trees on a player's models without a server. start writes the
 * configuration and creates the singletons, so it comes before build, which makes the tree, and
 * receive, which passes a message through perception to the models. decide runs a root behaviour
 * once and collects the joint speeds from the static list s_actionCommandBehaviors.
 */
#include "support/JointTree.hh"

#include "Behavior/ArmsDown/ArmsDown.hh"
#include "Behavior/Dummy/Dummy.hh"
#include "Behavior/JointTrajectories/JointTrajectories.hh"
#include "Behavior/MoveJoint.hh"
#include "Behavior/PIDMoveJointTo/PIDMoveJointTo.hh"
#include "Behavior/Roll/Roll.hh"
#include "Behavior/Squat/Squat.hh"
#include "Behavior/StandUpBack/StandUpBack.hh"
#include "Behavior/StandUpFront/StandUpFront.hh"
#include "Behavior/SwingLeg/SwingLeg.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "Cerebellum/Action.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "WorldModel/WorldModel.hh"
#include "support/ConfText.hh"
#include "support/Perception.hh"
#include "support/TestData.hh"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace testsupport {

void registerJointBehaviors() {
  nalt::BehaviorFactory& factory = nalt::SBehaviorFactory::getInstance();
  factory.registerCreator("JointTrajectories", &nalt::createBehavior<vorn::JointTrajectories>);
  factory.registerCreator("PIDMoveJointTo", &nalt::createBehavior<vorn::PIDMoveJointTo>);
  factory.registerCreator("ArmsDown", &nalt::createBehavior<vorn::ArmsDown>);
  factory.registerCreator("SwingLeg", &nalt::createBehavior<vorn::SwingLeg>);
  factory.registerCreator("StandUpFront", &nalt::createBehavior<vorn::StandUpFront>);
  factory.registerCreator("StandUpBack", &nalt::createBehavior<vorn::StandUpBack>);
  factory.registerCreator("Roll", &nalt::createBehavior<vorn::Roll>);
  factory.registerCreator("Squat", &nalt::createBehavior<vorn::Squat>);
  factory.registerCreator("Dummy", &nalt::createBehavior<vorn::Dummy>);
  factory.registerCreator("MoveJoint", &nalt::createBehavior<nalt::MoveJoint>);
  factory.registerCreator("MoveJointTo", &nalt::createBehavior<nalt::MoveJointTo>);
}

void JointFixture::start(std::string const& behaviors, std::string const& body) {
  // The path starts from the test data folder because the configuration is parsed from a temporary
  // folder, where a bare relative include would be looked up.
  std::string shippedBody = "<xi:include href=\"" + dataPath("../../conf/agentmodel.xml") + "\"/>";
  useConf("<conf xmlns:xi=\"http://www.w3.org/2001/XInclude\">"
          "<parameters><numberofplayers>11</numberofplayers></parameters>" +
          (body.empty() ? shippedBody : body) + "<behavior-tree id=\"t\"><behaviors>" + behaviors +
          "</behaviors></behavior-tree></conf>");
  nalt::SCochlea::initialize();
  nalt::SClock::initialize<nalt::RC3DClock>();
  nalt::SWorldModel::initialize();
  nalt::SAgentModel::initialize();
  // The same number that receive puts into its messages.
  model().setUnum(3);
  model().initBody();
  nalt::Singleton<nalt::Localizer>::initialize<TestLocalizer>();
  RecordingDebugger::install();
  // A test that needs further behaviour types registers them after start, once this factory
  // exists.
  nalt::SBehaviorFactory::initialize();
  registerJointBehaviors();
}

void JointFixture::TearDown() {
  // These static containers outlive the fixture and hold references to behaviours and trees. They
  // are emptied first, while the singletons still exist, and so that the next test does not find
  // this one's tree.
  nalt::Behavior::s_actionCommandBehaviors.clear();
  nalt::BehaviorTree::s_behaviorTrees.clear();
  nalt::SBehaviorFactory::destroy();
  nalt::SDebugger::destroy();
  nalt::Singleton<nalt::Localizer>::destroy();
  nalt::SAgentModel::destroy();
  nalt::SWorldModel::destroy();
  nalt::SClock::destroy();
  nalt::SCochlea::destroy();
  nalt::SConf::destroy();
}

nalt::rf<nalt::Behavior> JointFixture::build(std::string const& id) {
  nalt::rf<nalt::BehaviorTree> tree = new nalt::BehaviorTree("t");
  // Entered before the behaviours are fetched, so a lookup by id finds this tree from then on.
  // Another build replaces the entry.
  nalt::BehaviorTree::s_behaviorTrees["t"] = tree;
  return tree->getBehaviors().at(id);
}

void JointFixture::receive(double now, std::string const& playMode, std::string const& more) {
  std::ostringstream message;
  // The stream's default of six significant digits would turn a time of 1234.567 into 1234.57.
  message << std::setprecision(12) << "(time (now " << now << "))(GS (unum 3) (team left) (t 0.00)";
  if (!playMode.empty())
    message << " (pm " << playMode << ")";
  message << ")" << more;
  // The message is taken in first, so that the world model and the body both update from its
  // contents.
  perceive(message.str());
  nalt::SWorldModel::getInstance().update();
  model().update();
}

std::array<double, nalt::Types::NJOINTS> JointFixture::decide(nalt::rf<nalt::Behavior> const& root) {
  // Commands left from an earlier decision would otherwise be counted in this one.
  nalt::Behavior::s_actionCommandBehaviors.clear();
  root->update();
  root->setGoal(new nalt::StateNode());
  // A failed expectation does not stop the function, so the speeds are still gathered and
  // returned.
  EXPECT_TRUE(root->achieveGoal());
  std::array<double, nalt::Types::NJOINTS> speeds;
  // Not-a-number keeps a joint without a command apart from one commanded to speed 0. If two
  // actions name the same joint, the later one in the list wins.
  speeds.fill(NAN);
  for (nalt::rf<nalt::Behavior> const& b : nalt::Behavior::s_actionCommandBehaviors)
    if (nalt::rf<nalt::MoveJointAction> move =
            nalt::rf_dynamic_cast<nalt::MoveJointAction>(b->d_actionCommand))
      speeds.at(move->d_joint) = move->d_speed;
  return speeds;
}

// For joint 4 this writes pid4, whose slot 0-0 refers to move4, followed by move4 itself.
std::string JointFixture::jointMovers() {
  std::string xml;
  for (int i = 0; i < nalt::Types::NJOINTS; ++i) {
    std::string n = std::to_string(i);
    xml += "<behavior id=\"pid" + n + "\" type=\"PIDMoveJointTo\"><param><joint>" + n +
           "</joint></param><slot index=\"0-0\"><behavior refid=\"move" + n + "\"/></slot></behavior>";
    xml += "<behavior id=\"move" + n + "\" type=\"MoveJoint\"><param><joint>" + n +
           "</joint></param></behavior>";
  }
  return xml;
}

// Slot 0-4 refers to pid4, so the elements of jointMovers have to be in the same tree.
std::string JointFixture::jointSlots() {
  std::string xml;
  for (int i = 0; i < nalt::Types::NJOINTS; ++i)
    xml += "<slot index=\"0-" + std::to_string(i) + "\"><behavior refid=\"pid" + std::to_string(i) +
           "\"/></slot>";
  return xml;
}

TestLocalizer& JointFixture::localizer() {
  // The unchecked cast relies on start having installed a TestLocalizer.
  return static_cast<TestLocalizer&>(nalt::Singleton<nalt::Localizer>::getInstance());
}

void JointFixture::setTorso(Eigen::Matrix3d const& orientation) {
  // Only the rotation part changes; the translation of the frame stays as it was.
  localizer().d_global.linear() = orientation;
}

void JointFixture::setBall(Eigen::Vector3d const& position, Eigen::Vector3d const& velocity) {
  // The state holds the position and then the velocity: (1, 2, 0) and (3, 0, 0) become 1, 2, 0, 3,
  // 0, 0. Only the mean of the distribution is set.
  Eigen::VectorXd state(6);
  state << position, velocity;
  localizer().getBall()->localDistribution->setMu(state);
}

} // namespace testsupport
