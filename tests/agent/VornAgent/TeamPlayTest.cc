// Team play in the player's cycle: roles heard and worked out, the picture of the world drawn, and one
// whole cycle from the heard message to the joint speeds and the say text on the wire. Start-up connects
// the player's data link to the collector's fixed port on this machine, so these tests hold the fixed-port
// lock (their names end in FixedPort): alongside a test listening there, they took its one connection.
#include "VornAgent/VornAgent.hh"

#include "AgentModel/AgentModel.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Clock/Clock.hh"
#include "GaitGenerator/GaitGenerator.hh"
#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"
#include "Localizer/Localizer.hh"
#include "Message/Message.hh"
#include "PCSelector/PCSelector.hh"
#include "RoleMessage/RoleMessage.hh"
#include "Shape/Labels.hh"
#include "Shape/Lines.hh"
#include "Shape/PlayerSkeleton.hh"
#include "Shape/Round.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "Util/Util.hh"
#include "WorldModel/WorldModel.hh"
#include "support/ConfText.hh"
#include "support/Perception.hh"
#include "support/PlayerScene.hh"
#include "support/ProgramRun.hh"
#include "support/TeamRoles.hh"
#include "support/Wire.hh"

#include "AgentStart.hh"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nalt::Types;
using testsupport::PlayerScene;
using testsupport::Wire;

// Whatever it is asked, the joints' speeds 0.3, -0.5 and 0.1 (radians per cycle) for the first three.
class FixedGait : public vorn::GaitGenerator {
public:
  explicit FixedGait(std::string const& id) : GaitGenerator(id) {
    d_jointVelocities.setZero();
    d_jointVelocities[0] = 0.3;
    d_jointVelocities[1] = -0.5;
    d_jointVelocities[2] = 0.1;
  }
  void generate(vorn::GaitParams const*) override { d_lastTime = nalt::SClock::getInstance().getTime(); }
};

// Every class plays "t": hold the formation through the gait and broadcast; the goalkeeper's class
// plays "keeper", which assigns the roles as well.
std::string const play = "<slot index=\"0-0\"><behavior refid=\"hold\"/></slot>"
                         "<slot index=\"0-1\"><behavior refid=\"broadcast\"/></slot>";
std::string const behaviors =
    "<behavior id=\"hold\" type=\"HoldFormation\"><slot index=\"0-0\"><behavior "
    "refid=\"gait\"/></slot></behavior>"
    "<behavior id=\"gait\" type=\"GaitGeneratorBehavior\"/>"
    "<behavior id=\"broadcast\" type=\"Broadcast\"><slot index=\"0-0\"><behavior refid=\"say\"/></slot>"
    "</behavior><behavior id=\"say\" type=\"Say\"/>";
std::string const keeper =
    "<behavior-tree id=\"keeper\"><behaviors><behavior id=\"win\" type=\"Dummy\">" + play +
    "<slot index=\"0-2\"><behavior refid=\"assign\"/></slot></behavior>" + behaviors +
    "<behavior id=\"assign\" type=\"AssignRoles\"><slot index=\"0-0\"><behavior refid=\"sayroles\"/></slot>"
    "</behavior><behavior id=\"sayroles\" type=\"Say\"/></behaviors></behavior-tree>";

class TeamPlay : public ::testing::Test {
protected:
  void TearDown() override {
    d_agent.reset();
    d_scene.reset();
    testsupport::resetProcess();
  }

  /// Shirt number unum of TeamA on the left after start-up, every player alive on the point of its
  /// own role (testsupport::rolePoint), in play.
  void start(unsigned unum, bool distributed = false, bool debugger = false) {
    d_scene = std::make_unique<PlayerScene>(unum);
    std::string parameters = std::string("<parameters><distributedformation>") + (distributed ? "1" : "0") +
                             "</distributedformation></parameters>";
    testsupport::useConf(agentstart::playerConf(
        0, parameters + testsupport::roleClassesXml("t", "keeper") + keeper, play, behaviors));
    nalt::SAgentSocketComm::initialize<Wire>();
    nalt::SBehaviorFactory::initialize();
    nalt::SCerebellum::initialize();
    if (debugger)
      d_scene->debugger().start();
    d_agent = std::make_unique<vorn::VornAgent>("TeamA", "", "127.0.0.1", 3100, unum);
    testing::internal::CaptureStdout();
    d_agent->init();
    testing::internal::GetCapturedStdout();
    // Start-up installs the Kalman localiser; the scene places the records itself.
    nalt::Singleton<nalt::Localizer>::initialize<testsupport::SceneLocalizer>();
    d_scene->playMode(Types::PLAY_ON);
    for (unsigned u = 1; u <= 11; ++u)
      testsupport::standOnRole(*d_scene, u, u);
  }

  /// The server's message at time t with, when given, a heard text of team, then the cycle's
  /// think; what it queues for the server.
  std::string cycle(double t, std::string const& heard = "", std::string const& team = "TeamA") {
    std::ostringstream message;
    message << "(time (now " << t << "))(GS (t " << t << ") (pm PlayOn))";
    if (!heard.empty())
      message << "(hear " << team << " " << t << " 10 " << heard << ")";
    testsupport::perceive(message.str());
    nalt::SWorldModel::getInstance().updateGameState();
    d_scene->localizer().refresh();
    d_agent->think();
    return static_cast<Wire&>(nalt::SAgentSocketComm::getInstance()).take();
  }

  /// The gait of every cycle: FixedGait.
  void useFixedGait() {
    vorn::GaitGeneratorFactory& gaits = vorn::SGaitGeneratorFactory::getInstance();
    gaits.registerCreator("fixed", &vorn::createGaitGenerator<FixedGait>);
    testsupport::useConf("<conf><gaitgenerator type=\"fixed\" id=\"f\"/></conf>");
    gaits.createGaitGenerator();
  }

  unsigned selected() const { return nalt::SPCSelector::getInstance().getPlayerClass(); }

  std::unique_ptr<PlayerScene> d_scene;
  std::unique_ptr<vorn::VornAgent> d_agent;
};

// The say text of a cycle's output; empty when it says nothing.
std::string saidIn(std::string const& wire) {
  std::size_t at = wire.find("(say ");
  if (at == std::string::npos)
    return "";
  at += 5;
  return wire.substr(at, wire.find(')', at) - at);
}

std::map<unsigned, unsigned> swappedRoles() {
  std::map<unsigned, unsigned> roles;
  for (unsigned u = 1; u <= 11; ++u)
    roles[u] = u;
  roles[7] = 8;
  roles[8] = 7;
  return roles;
}

} // namespace

TEST_F(TeamPlay, TheGoalkeepersAssignmentIsObeyedByTheFieldPlayerFixedPort) {
  start(1);
  testsupport::standOnRole(*d_scene, 7, 8);
  testsupport::standOnRole(*d_scene, 8, 7);
  std::string said;
  for (double t : {3.0, 3.02, 3.36})
    said = saidIn(cycle(t));
  ASSERT_EQ(vorn::RoleMessage::write(swappedRoles(), Types::LEFT, 11), said);
  TearDown();

  start(7);
  EXPECT_EQ(7u, selected());
  cycle(3.36, said);
  EXPECT_EQ(8u, selected());
  EXPECT_EQ(8u, d_agent->getCurrentPlayerClass()->getIndex());
}

TEST_F(TeamPlay, OnlyTheOwnTeamsWellFormedMessagesAreObeyedFixedPort) {
  start(7);
  std::string const swapped = vorn::RoleMessage::write(swappedRoles(), Types::LEFT, 11);
  // An opponent saying our own kind of message, however well formed, changes nothing.
  cycle(3.36, swapped, "TeamB");
  EXPECT_EQ(7u, selected());
  // Nor does a message for the other side, or a text that is not a role assignment.
  cycle(3.38, vorn::RoleMessage::write(swappedRoles(), Types::RIGHT, 11));
  cycle(3.40, "HelloFromMate2");
  EXPECT_EQ(7u, selected());

  // A text that cannot be read is reported; the cycle still commands the joints.
  useFixedGait();
  struct Case {
    std::string text;
    char const* error;
  };
  double now = 3.42;
  for (Case const& c :
       {Case{std::string(21, 'a'), "Message is too long."},
        Case{swapped.substr(0, 5), "Insufficient bits left to read requested number of bits."}}) {
    testing::internal::CaptureStderr();
    cycle(now += 0.02, c.text);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find(std::string("Caught Listen runtime error: ") + c.error)) << err;
    EXPECT_EQ(now, nalt::SAgentModel::getInstance().getJointCommandTime());
    EXPECT_EQ(7u, selected());
  }
}

TEST_F(TeamPlay, DistributedPlayersSelectTheirRoleThemselvesFixedPort) {
  start(7, true);
  cycle(1.0);
  EXPECT_EQ(7u, selected());
  testsupport::standOnRole(*d_scene, 7, 8);
  testsupport::standOnRole(*d_scene, 8, 7);
  cycle(1.02);
  EXPECT_EQ(8u, selected());
  EXPECT_EQ(8u, d_agent->getCurrentPlayerClass()->getIndex());
  EXPECT_EQ(8u, d_agent->getRoles().at(7));
  EXPECT_EQ(7u, d_agent->getRoles().at(8));
  // Back on their own points.
  testsupport::standOnRole(*d_scene, 7, 7);
  testsupport::standOnRole(*d_scene, 8, 8);
  cycle(1.04);
  EXPECT_EQ(7u, selected());
}

TEST_F(TeamPlay, ADistributedGoalkeeperStaysGoalkeeperFixedPort) {
  start(1, true);
  nalt::SPCSelector::getInstance().setPlayerClass(5);
  testsupport::standOnRole(*d_scene, 7, 8);
  testsupport::standOnRole(*d_scene, 8, 7);
  cycle(1.0);
  EXPECT_EQ(1u, selected());
  EXPECT_EQ(7u, d_agent->getRoles().at(7));
}

TEST_F(TeamPlay, OneWholeCycleFixedPort) {
  // Shirt 7, distributed, with the visualiser on: it stands on role 8's point with the ball at its
  // feet, and hears the goalkeeper give it role 9 in its own broadcast slot.
  start(7, true, true);
  useFixedGait();
  testsupport::standOnRole(*d_scene, 7, 8);
  testsupport::standOnRole(*d_scene, 8, 7);
  Eigen::Vector3d const p = testsupport::rolePoint(8);
  d_scene->ball(p.x() + 0.2, p.y());
  nalt::rf<nalt::PlayerInfo> far = d_scene->opponent(11, 14, 9);
  vorn::Util::s_avoidFactors[far] = 1;
  std::map<unsigned, unsigned> roles = swappedRoles();
  roles[7] = 9;

  std::string wire = cycle(3.64, vorn::RoleMessage::write(roles, Types::LEFT, 11));

  // Possession first, then the drawings: the picture is drawn in the cycle the ball is taken.
  EXPECT_EQ(nalt::Singleton<nalt::Localizer>::getInstance().getMe(), vorn::Util::s_possessor);
  testsupport::RecordingDebugger& debugger = d_scene->debugger();
  std::vector<std::string> names;
  for (auto const& drawing : debugger.drawings())
    names.push_back(drawing.shape->getName());
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "Self"));
  // The avoid factors faded.
  EXPECT_LT(vorn::Util::s_avoidFactors.at(far), 1.0);
  // The distributed assignment, then the heard one, which wins; the class is the heard role's.
  EXPECT_EQ(8u, d_agent->getRoles().at(7));
  EXPECT_EQ(9u, d_agent->getCurrentPlayerClass()->getIndex());
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "Role.Circle"));
  // The tree ran: held the formation (drawn over the player) and said where the players stand.
  auto annotations = debugger.shapesOf<nalt::AgentAnnotation>();
  ASSERT_EQ(1u, annotations.size());
  EXPECT_EQ("hold ", annotations[0]->getText());
  // The gait's speeds clamped to the server's limit, and the say text, on the wire.
  EXPECT_NE(std::string::npos, wire.find("(he1 6.1395)")) << wire;
  EXPECT_NE(std::string::npos, wire.find("(he2 -6.1395)")) << wire;
  EXPECT_NE(std::string::npos, wire.find("(lle1 5)")) << wire;
  std::string said = saidIn(wire);
  EXPECT_TRUE(vorn::Message::isSayable(said)) << said;
  EXPECT_EQ(vorn::VornAgent::s_maxJointSpeed,
            nalt::SAgentModel::getInstance().getJoint(Types::HEAD1)->d_speed);
}

TEST_F(TeamPlay, ThePictureOfTheWorldFixedPort) {
  start(7, false, true);
  testsupport::RecordingDebugger& debugger = d_scene->debugger();
  auto names = [&] {
    std::vector<std::string> names;
    for (auto const& drawing : debugger.drawings())
      names.push_back(drawing.shape->getName());
    debugger.clear();
    return names;
  };
  d_scene->opponent(4, 3, 3);
  nalt::Singleton<nalt::Localizer>::getInstance().getLandmarks()[0]->visible = true;

  // Normally only while the player holds the ball.
  d_scene->possessor(d_scene->mate(5));
  d_agent->debug();
  EXPECT_TRUE(names().empty());
  d_scene->possessor(nalt::Singleton<nalt::Localizer>::getInstance().getMe());
  d_agent->debug();
  std::vector<std::string> drawn = names();
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_EQ((std::vector<std::string>{"Self", "Ball", "Ball.Predicted"}),
            std::vector<std::string>(drawn.begin(), drawn.begin() + 3));
  // Ten live team-mates (not the player itself) and the opponent: a circle and a skeleton each;
  // the one landmark seen: a sphere where it is known to be.
  EXPECT_EQ(20, std::count(drawn.begin(), drawn.end(), "TeamMate"));
  EXPECT_EQ(2, std::count(drawn.begin(), drawn.end(), "Opponent"));
  EXPECT_GE(std::count(drawn.begin(), drawn.end(), "Landmark"), 1);
  EXPECT_EQ(0, std::count(drawn.begin(), drawn.end(), "AgentFrame.x"));

  // Verbose: the frame's axes always, and the rest whatever the possession.
  debugger.setVerbose(true);
  d_scene->possessor(d_scene->mate(5));
  d_agent->debug();
  drawn = names();
  EXPECT_EQ((std::vector<std::string>{"AgentFrame.x", "AgentFrame.y", "AgentFrame.z", "Self"}),
            std::vector<std::string>(drawn.begin(), drawn.begin() + 4));
}
