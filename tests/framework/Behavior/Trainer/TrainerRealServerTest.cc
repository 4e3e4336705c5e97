// A trainer run on the league's own server (skipped when none is installed).
#include "AgentModel/AgentModel.hh"
#include "Behavior/Trainer/Trainer.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Debugger/Debugger.hh"
#include "HumanoidAgent/HumanoidAgent.hh"
#include "Localizer/KalmanLocalizer.hh"
#include "ObjectInfo/ObjectInfo.hh"
#include "PlayerClass/PlayerClass.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "SocketComm/TrainerSocketComm.hh"
#include "WorldModel/WorldModel.hh"
#include "support/RecordingDebugger.hh"
#include "support/TestBehaviors.hh"
#include "support/TestData.hh"
#include "trials/LeagueServer.hh"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace nalt;

namespace {

/// What the player knew after one decision.
struct Seen {
  /// The server's play mode as the Cochlea read it.
  int playMode;
  /// As the server's last message gave it (0 also while it stands still before a kick-off).
  double gameTime;
  bool ballSeen;
  /// How far away the player believes the ball is (ground plane): unlike its field position, this
  /// does not depend on how well the player knows which way it faces after the beam's noise.
  double ballDistance;
};

/// A player whose tree is the configured trainer, deciding as the player agent does.
class TrainedPlayer : public HumanoidAgent {
public:
  using HumanoidAgent::HumanoidAgent;

  void init() override {
    Singleton<Localizer>::initialize<KalmanLocalizer>();
    SBehaviorFactory::getInstance().registerCreator("Trainer", &createBehavior<Trainer>);
    testsupport::registerTestBehaviors();
    BehaviorTree::createBehaviorTrees();
    PlayerClass::createPlayerClasses<NALTPlayerClass>();
    d_win = rf_cast<NALTPlayerClass>(PlayerClass::getPlayerClass(0))->getBehaviorTree()->getWin();
  }

  void think() override {
    Behavior::s_actionCommandBehaviors.clear();
    d_win->update();
    d_win->setGoal(new StateNode());
    d_win->achieveGoal();
    Cerebellum& cerebellum = SCerebellum::getInstance();
    for (rf<Behavior> const& b : std::set<rf<Behavior>>(Behavior::s_actionCommandBehaviors))
      cerebellum.addAction(b->d_actionCommand);
    cerebellum.outputCommands(SAgentSocketComm::getInstance());

    rf<DynamicObjectInfo> ball = Singleton<Localizer>::getInstance().getBall();
    Cochlea const& cochlea = SCochlea::getInstance();
    d_seen.push_back({static_cast<int>(cochlea.getInfo(Cochlea::iPlayMode)(0)),
                      cochlea.getInfo(Cochlea::iGameTime)(0), ball->visible,
                      ball->getPositionLocal(true).norm()});
    // Two runs take about 700 decisions: far more means the trainer never stopped the player.
    if (d_seen.size() > 5000) {
      ADD_FAILURE() << "the trainer did not stop the player";
      s_die = true;
    }
  }

  rf<Behavior> d_win;
  std::vector<Seen> d_seen;
};

class TrainerRealServer : public testing::Test {
protected:
  void TearDown() override {
    HumanoidAgent::s_die = false;
    TrainerSocketComm::port = 3200;
    PlayerClass::s_playerClasses.clear();
    BehaviorTree::s_behaviorTrees.clear();
    Behavior::s_actionCommandBehaviors.clear();
    STrainerSocketComm::destroy();
    Singleton<Localizer>::destroy();
    SClock::destroy();
    SCerebellum::destroy();
    SBehaviorFactory::destroy();
    SAgentModel::destroy();
    SWorldModel::destroy();
    SCochlea::destroy();
    SAgentSocketComm::destroy();
    SConf::destroy();
    SDebugger::destroy();
  }
};

/// The last ball distance of the decisions from..to (excluded) in which the ball was seen; -1 when
/// it was not seen.
double lastBallDistance(std::vector<Seen> const& seen, std::size_t from, std::size_t to) {
  double distance = -1;
  for (std::size_t i = from; i < to; ++i)
    if (seen[i].ballSeen)
      distance = seen[i].ballDistance;
  return distance;
}

TEST_F(TrainerRealServer, RunsResetTheBallThePlayModeAndTheGameTime) {
  if (std::string why = trials::LeagueServer::missing(); !why.empty())
    GTEST_SKIP() << why;
  trials::LeagueServer server;
  TrainerSocketComm::port = server.monitorPort();
  testsupport::RecordingDebugger::install();
  HumanoidAgent::s_die = false;

  TrainedPlayer player("TeamA", testsupport::dataPath("behavior/trainer-real-server.xml"), "127.0.0.1",
                       static_cast<unsigned>(server.agentPort()), 1);
  testing::internal::CaptureStdout();
  player.run();
  std::string out = testing::internal::GetCapturedStdout();
  // Disconnected, the server stops at once.
  SAgentSocketComm::destroy();
  STrainerSocketComm::destroy();
  ASSERT_TRUE(HumanoidAgent::s_die);
  EXPECT_EQ("unum: 1\nresetting!\nresetting!\nresetting!\n", out);

  // The play modes as the player saw them, each change once, with the decision it was first seen in.
  std::vector<int> modes;
  std::vector<std::size_t> changes;
  std::vector<Seen> const& seen = player.d_seen;
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (modes.empty() || seen[i].playMode != modes.back()) {
      modes.push_back(seen[i].playMode);
      changes.push_back(i);
    }
  std::ostringstream story;
  for (std::size_t i = 0; i < modes.size(); ++i)
    story << Types::nameOf(static_cast<Types::PlayMode>(modes[i])) << " from decision " << changes[i]
          << " at game time " << seen[changes[i]].gameTime << "\n";
  SCOPED_TRACE(story.str());
  ASSERT_EQ((std::vector<int>{Types::BEFORE_KICKOFF, Types::PLAY_ON, Types::GAME_OVER, Types::BEFORE_KICKOFF,
                              Types::PLAY_ON, Types::GAME_OVER}),
            modes);

  // Beamed to (-1, 0), the player saw the ball at the centre before the kick-off, 1 m away, and
  // where the trainer put it in the run, (1, 0.5): about 2.06 m away.
  EXPECT_NEAR(1.0, lastBallDistance(seen, 0, changes[1]), 0.2);
  EXPECT_NEAR(std::hypot(2.0, 0.5), lastBallDistance(seen, changes[1], changes[2]), 0.2);

  // The game time ran in the first run and was set back to 0 by the second reset: the second run
  // starts its clock afresh instead of going on from where the first left it. The monitor port's
  // commands can reach the server some cycles late under load, so each run's clock is held against
  // its own decisions in play (one per 0.02 s cycle in sync mode), not against the other run's.
  double const firstRunEnd = seen[changes[3] - 1].gameTime;
  EXPECT_GT(firstRunEnd, 1.0);
  EXPECT_EQ(0.0, seen[changes[3]].gameTime);
  EXPECT_LT(seen[changes[4]].gameTime, 0.5);
  for (std::size_t run : {1u, 4u}) {
    std::size_t const last = changes[run + 1] - 1;
    EXPECT_NEAR(0.02 * static_cast<double>(last - changes[run]),
                seen[last].gameTime - seen[changes[run]].gameTime, 0.1)
        << "run from decision " << changes[run];
  }
  EXPECT_GT(seen[changes[5] - 1].gameTime, 1.0);
}

} // namespace
