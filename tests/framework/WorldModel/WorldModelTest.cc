/*
 * Checks how WorldModel reads its configuration and how it answers questions about positions. The
 * first group sets parameters, initialises the model and looks at the values or at the exception.
 * The second uses a fixture that adds an agent with shirt number 1 and a test localiser, whose
 * records of team mates and ball the tests change directly before they query the model. Parameters
 * have to be set before the model is initialised, because it reads them at that point.
 */
#include "WorldModel/WorldModel.hh"
#include "AgentModel/AgentModel.hh"
#include "Conf/Conf.hh"
#include "support/ConfText.hh"
#include "support/TestLocalizer.hh"

#include <gtest/gtest.h>

using namespace nalt;

namespace {

TEST(WorldModelConf, DefaultsAndNestedParameters) {
  testsupport::useParameters("");
  Singleton<WorldModel>::initialize();
  WorldModel& wm = Singleton<WorldModel>::getInstance();
  EXPECT_EQ(30, wm.getFieldLength());
  EXPECT_EQ(20, wm.getFieldWidth());
  EXPECT_EQ(2.1, wm.getGoalWidth());
  EXPECT_EQ(0.8, wm.getGoalHeight());
  EXPECT_EQ(1.8, wm.getPenaltyXLength());
  EXPECT_EQ(3.9, wm.getPenaltyYLength());
  EXPECT_EQ(11, wm.getNumberOfPlayers());
  EXPECT_TRUE(wm.getHalftimeRestart());
  EXPECT_EQ(0.042, wm.getBallRadius());
  EXPECT_EQ(Types::UNKNOWN_SIDE, wm.getSide());
  EXPECT_EQ(Types::UNKNOWN_PLAYMODE, wm.getPlayMode());
  EXPECT_EQ(-1, wm.getFirstTime());
  EXPECT_FALSE(wm.weGetKickOff());

  // The length sits inside another element and is surrounded by line breaks, yet it is found at
  // any depth and read as 42.5. For halftimerestart 2 does not count as on, although it is not
  // zero.
  testsupport::useParameters("<field><fieldlength>\n 42.5\n</fieldlength></field><goalwidth>3</goalwidth>"
                             "<numberofplayers>3</numberofplayers><halftimerestart>2</halftimerestart>");
  Singleton<WorldModel>::initialize();
  EXPECT_EQ(42.5, Singleton<WorldModel>::getInstance().getFieldLength());
  EXPECT_EQ(3, Singleton<WorldModel>::getInstance().getGoalWidth());
  EXPECT_EQ(3, Singleton<WorldModel>::getInstance().getNumberOfPlayers());
  EXPECT_FALSE(Singleton<WorldModel>::getInstance().getHalftimeRestart());
}

TEST(WorldModelConf, ShippedConfiguration) {
  testsupport::useShippedConf();
  Singleton<WorldModel>::initialize();
  EXPECT_EQ(30, Singleton<WorldModel>::getInstance().getFieldLength());
  EXPECT_EQ(11, Singleton<WorldModel>::getInstance().getNumberOfPlayers());
}

// The limits 1 and 11 are themselves allowed. The exception has to quote the rejected number, so a
// wrong configuration can be traced from the message alone.
TEST(WorldModelConf, NumberOfPlayersOutsideOneToElevenIsRejected) {
  for (char const* n : {"0", "12", "-1", "100"}) {
    testsupport::useParameters(std::string("<numberofplayers>") + n + "</numberofplayers>");
    try {
      Singleton<WorldModel>::initialize();
      ADD_FAILURE() << n << " players accepted";
    } catch (std::runtime_error const& e) {
      EXPECT_EQ(std::string("(WorldModel) numberofplayers must lie between 1 and 11, not ") + n + ".",
                e.what());
    }
  }
  for (char const* n : {"1", "11"}) {
    testsupport::useParameters(std::string("<numberofplayers>") + n + "</numberofplayers>");
    EXPECT_NO_THROW(Singleton<WorldModel>::initialize()) << n;
  }
}

TEST(WorldModelConf, FieldSizesOutsideOneToAHundredMetresAreRejected) {
  for (std::string name : {"fieldlength", "fieldwidth"}) {
    // The sizes are strings so that the same text goes into the configuration and into the
    // expected message. 0.5 and 100.5 lie just outside the limits, while 1 and 100 below are
    // accepted.
    for (std::string size : {"-30", "0", "0.5", "100.5", "1000"}) {
      SCOPED_TRACE(name + " " + size);
      testsupport::useParameters("<" + name + ">" + size + "</" + name + ">");
      try {
        Singleton<WorldModel>::initialize();
        ADD_FAILURE() << "accepted";
      } catch (std::runtime_error const& e) {
        EXPECT_EQ("(WorldModel) /conf/parameters//" + name + " is " + size +
                      ", not a size from 1 to 100 metres",
                  e.what());
      }
    }
    for (std::string size : {"1", "100", "12.5"}) {
      testsupport::useParameters("<" + name + ">" + size + "</" + name + ">");
      EXPECT_NO_THROW(Singleton<WorldModel>::initialize()) << name << " " << size;
    }
  }
}

TEST(WorldModelConf, NeedsTheConfiguration) {
  Singleton<Conf>::destroy();
  EXPECT_THROW(Singleton<WorldModel>::initialize(), std::runtime_error);
}

class WorldModelQueries : public testing::Test {
protected:
  void SetUp() override {
    testsupport::useParameters("");
    Singleton<WorldModel>::initialize();
    Singleton<AgentModel>::initialize();
    Singleton<AgentModel>::getInstance().setUnum(1);
    Singleton<Localizer>::initialize<testsupport::TestLocalizer>();
  }
  // The localiser is removed so that it does not stay behind for later tests. One test below has
  // already destroyed it by then, so a second destroy must do no harm.
  void TearDown() override { Singleton<Localizer>::destroy(); }

  WorldModel& model() { return Singleton<WorldModel>::getInstance(); }
  testsupport::TestLocalizer& localizer() {
    // The cast is unchecked and holds because SetUp installed a TestLocalizer. A test that
    // installs another kind must not call this.
    return static_cast<testsupport::TestLocalizer&>(Singleton<Localizer>::getInstance());
  }

  /// Team mate `unum` alive at the agent-local position.
  rf<PlayerInfo> place(unsigned unum, Eigen::Vector3d const& local, bool lying = false) {
    // Records are ordered by shirt number from 1, so number 2 is at index 1; 0 would run out of
    // range. The record is the localiser's own, so changes through the returned pointer reach the
    // model, and a mate stays where it was put until placed again.
    rf<PlayerInfo> mate = localizer().getTeamMates()[unum - 1];
    Eigen::VectorXd mu = Eigen::VectorXd::Zero(6);
    mu.head<3>() = local;
    mate->localDistribution->setMu(mu);
    mate->alive = true;
    mate->lying = lying;
    return mate;
  }
};

// The agent is at the local origin, 1 m from the point, and mate 2 at 0.5 m is closer. The first
// flag leaves out lying mates. The second asks for the full count: with mates 2 and 3 both closer,
// true gives 2 and false stops at 1.
TEST_F(WorldModelQueries, TeamMatesCloserToAPoint) {
  Eigen::Vector3d point(1, 0, 0);
  EXPECT_EQ(0, model().otherTeamMateCloserTo(point, false, true));
  place(2, {0.5, 0, 0});
  EXPECT_EQ(1, model().otherTeamMateCloserTo(point, false, false));
  place(2, {0.5, 0, 0}, true);
  EXPECT_EQ(0, model().otherTeamMateCloserTo(point, true, false));
  EXPECT_EQ(1, model().otherTeamMateCloserTo(point, false, false));
  place(2, {0.5, 0, 0});
  place(3, {1, 0.5, 0});
  EXPECT_EQ(2, model().otherTeamMateCloserTo(point, false, true));
  EXPECT_EQ(1, model().otherTeamMateCloserTo(point, false, false));
  // Equally far does not count; the agent's own record never counts, nor a dead one.
  place(4, {2, 0, 0});
  place(1, {1, 0, 0});
  rf<PlayerInfo> dead = place(5, {1, 0, 0});
  dead->alive = false;
  EXPECT_EQ(2, model().otherTeamMateCloserTo(point, false, true));
}

TEST_F(WorldModelQueries, TeamMatesAreTakenAtGroundLevel) {
  // The point is 1 m up: a team mate at its foot is 1 m away, as far as the agent.
  place(2, {0, 0, 0.9});
  // With its height of 0.9 kept, the mate would be 0.1 m from the point and would count.
  EXPECT_EQ(0, model().otherTeamMateCloserTo({0, 0, 1}, false, true));
}

TEST_F(WorldModelQueries, TeamMatesCloserToTheBall) {
  Eigen::VectorXd ball = Eigen::VectorXd::Zero(6);
  ball << 2, 0, 0.042, 0, 0, 0;
  localizer().getBall()->localDistribution->setMu(ball);
  // The agent is about 2 m from the ball. Mate 3 is first 2.5 m away and does not count, then 1.5
  // m away and does, until it lies down and is left out.
  EXPECT_EQ(0, model().otherTeamMateCloserToBall(false, true));
  place(2, {1.5, 0, 0});
  place(3, {2, 2.5, 0});
  EXPECT_EQ(1, model().otherTeamMateCloserToBall(false, true));
  place(3, {2, 1.5, 0});
  EXPECT_EQ(2, model().otherTeamMateCloserToBall(false, true));
  place(3, {2, 1.5, 0}, true);
  EXPECT_EQ(1, model().otherTeamMateCloserToBall(true, true));
}

TEST_F(WorldModelQueries, DirectionOfTheOpponentGoal) {
  // The test localiser's agent stands at the centre facing the opponents' goal, 15 m ahead.
  Eigen::Vector3d polar = model().getDirectionOfOpponentGoal();
  // 15 m is half the default field length of 30. The two angles are 0 because the goal is straight
  // ahead at the agent's level.
  EXPECT_NEAR(15, polar(0), 1e-9);
  EXPECT_NEAR(0, polar(1), 1e-9);
  EXPECT_NEAR(0, polar(2), 1e-9);
  Singleton<Localizer>::destroy();
  EXPECT_THROW(model().getDirectionOfOpponentGoal(), std::runtime_error);
  EXPECT_THROW(model().otherTeamMateCloserToBall(false, false), std::runtime_error);
}

} // namespace
