#include "AgentFixture.hh"

#include "AgentModel/AgentModel.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Clock/Clock.hh"
#include "Localizer/KalmanLocalizer.hh"
#include "PlayerClass/PlayerClass.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "support/PrimitiveTree.hh"
#include "support/TestData.hh"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <set>
#include <vector>

namespace agenttest {
namespace {

using namespace nalt;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

/// A player that thinks as the player agent does: its player class's tree decides from its win
/// root, and the action commands of the cycle go to the Cerebellum and out on the server link.
class TreeAgent : public TestAgent {
public:
  using TestAgent::TestAgent;

  void init() override {
    TestAgent::init();
    testsupport::registerPrimitiveTreeBehaviors();
    BehaviorTree::createBehaviorTrees();
    PlayerClass::createPlayerClasses<NALTPlayerClass>();
    d_win = rf_cast<NALTPlayerClass>(PlayerClass::getPlayerClass(0))->getBehaviorTree()->getWin();
  }

  void think() override {
    Behavior::s_actionCommandBehaviors.clear();
    d_win->update();
    d_win->setGoal(new StateNode());
    d_achieved.push_back(d_win->achieveGoal());
    Cerebellum& cerebellum = SCerebellum::getInstance();
    for (rf<Behavior> const& b : std::set<rf<Behavior>>(Behavior::s_actionCommandBehaviors))
      cerebellum.addAction(b->d_actionCommand);
    cerebellum.outputCommands(SAgentSocketComm::getInstance());
    TestAgent::think();
  }

  rf<Behavior> d_win;
  std::vector<bool> d_achieved;
};

class TreeRunTest : public AgentTest {
protected:
  void TearDown() override {
    PlayerClass::s_playerClasses.clear();
    BehaviorTree::s_behaviorTrees.clear();
    Behavior::s_actionCommandBehaviors.clear();
    AgentTest::TearDown();
  }
};

TEST_F(TreeRunTest, ConfiguredTreeBeamsBeforeKickOffAndTheLocaliserFollows) {
  TreeAgent agent("TeamA", testsupport::dataPath("behavior/primitives.xml"), "127.0.0.1", d_server.port(), 0);
  d_agent = &agent;
  sigc::connection counting = HumanoidAgent::think_start_signal.connect([&agent] { ++agent.d_iterations; });
  agent.setSleep([](unsigned micros) { ADD_FAILURE() << "the agent slept " << micros << " us"; });

  // What the localiser and the body hold right after each think.
  std::vector<Eigen::Vector3d> poses;
  std::vector<Eigen::Vector3d> forwards;
  double head1Angle = NAN;
  double head1Speed = NAN;
  double commandTime = NAN;
  double thinkTime = NAN;
  agent.d_onThink = [&] {
    KalmanLocalizer& localizer = static_cast<KalmanLocalizer&>(Singleton<Localizer>::getInstance());
    poses.push_back(localizer.getMe()->getPositionGlobal());
    forwards.push_back(localizer.getGlobalRotation().linear() * Eigen::Vector3d(0, 1, 0));
    if (agent.d_thinkIterations.size() == 1) {
      head1Angle = SAgentModel::getInstance().getJoint(Types::HEAD1)->getAngle();
      head1Speed = SAgentModel::getInstance().getJoint(Types::HEAD1)->d_speed;
      commandTime = SAgentModel::getInstance().getJointCommandTime();
      thinkTime = SClock::getInstance().getTime();
    }
    if (agent.d_thinkIterations.size() == 2)
      HumanoidAgent::s_die = true;
  };
  // Player 3 on the left before the first kick-off: we kick off.
  script(game("(unum 3) ", 3 + 52));
  run();
  counting.disconnect();

  EXPECT_EQ("unum: 3\n", d_out);
  EXPECT_THAT(d_err, Not(HasSubstr("Error caught")));
  EXPECT_EQ((std::vector<bool>{true, true}), agent.d_achieved);

  // Nothing before the first think; what it queued leaves with the next frame: the beam to player
  // 3's kick-off place, then head1 turning toward 0.5 at most 0.1 per cycle, every other joint still.
  EXPECT_EQ("(syn)", d_server.receivedFrame(2 + 51));
  std::string frame = d_server.receivedFrame(2 + 52);
  EXPECT_THAT(frame, StartsWith("(beam -0.5 0 0) (he1 "));
  EXPECT_THAT(frame, HasSubstr(" (he2 0) (lle1 0)"));
  EXPECT_EQ(frame.find("(beam"), frame.rfind("(beam"));
  EXPECT_DOUBLE_EQ(std::max(-0.1, std::min(0.1, 0.5 - head1Angle)), head1Speed);
  EXPECT_THAT(frame,
              HasSubstr(AgentSocketComm::makeMoveHingeJointMessage(Types::HEAD1, head1Speed)->toString()));
  EXPECT_EQ(thinkTime, commandTime);

  // The Kalman localiser puts the agent where the beam puts it, facing the opponents' goal (but for
  // what the gyro turns it by in the next cycle).
  ASSERT_EQ(2u, poses.size());
  for (std::size_t i = 0; i < poses.size(); ++i) {
    EXPECT_TRUE(poses[i].isApprox(Eigen::Vector3d(-0.5, 0, 0.35))) << i << ": " << poses[i].transpose();
    EXPECT_LT((forwards[i] - Eigen::Vector3d(1, 0, 0)).norm(), 1e-3) << i << ": " << forwards[i].transpose();
  }
}

} // namespace
} // namespace agenttest
