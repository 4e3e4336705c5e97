/*
 * Checks what a record derives from its type, how it reads its position out of its distribution,
 * and how it is released through counted references. The records are built directly, without a
 * localizer. The fixture first sets up the singletons and gives the agent number 2, which decides
 * which team mate is isMe.
 */
#include "ObjectInfo/ObjectInfo.hh"
#include "AgentModel/AgentModel.hh"
#include "Conf/Conf.hh"
#include "WorldModel/WorldModel.hh"

#include <gtest/gtest.h>

using namespace nalt;

namespace {

class ObjectInfoTest : public testing::Test {
protected:
  void SetUp() override {
    Singleton<Conf>::initialize();
    Singleton<WorldModel>::initialize();
    Singleton<AgentModel>::initialize();
    Singleton<AgentModel>::getInstance().setUnum(2);
  }
};

TEST_F(ObjectInfoTest, FreshRecordsAreAtTheOrigin) {
  // One record of each class, held through the base reference, so the same checks run on all
  // three.
  rf<ObjectInfo> records[] = {new ObjectInfo(Types::GOAL1US, 0.045, false),
                              new DynamicObjectInfo(Types::BALL, 0.042),
                              new PlayerInfo(Types::TEAMMATE3, 0.2)};
  for (auto const& r : records) {
    for (bool flat : {false, true}) {
      EXPECT_EQ(Eigen::Vector3d::Zero(), r->getPositionLocal(flat));
      EXPECT_EQ(Eigen::Vector3d::Zero(), r->getPositionGlobal(flat));
    }
    auto position = r->getPositionDistributionGlobal();
    EXPECT_EQ(Eigen::VectorXd::Zero(3), position->getMu());
    EXPECT_EQ(Eigen::MatrixXd::Zero(3, 3), position->getSigma());
  }
}

TEST_F(ObjectInfoTest, PositionsAndTheirDistribution) {
  rf<DynamicObjectInfo> ball = new DynamicObjectInfo(Types::BALL, 0.042);
  Eigen::VectorXd mu(6);
  // The state is the position followed by the velocity; the 0.5 is a velocity and must not show up
  // in a position.
  mu << 1, 2, 3, 0.5, 0, 0;
  Eigen::MatrixXd sigma = Eigen::MatrixXd::Identity(6, 6) * 2;
  // An entry off the diagonal, set on both sides to keep the matrix symmetric, shows that the
  // whole 3 by 3 block is taken over and not just the variances.
  sigma(0, 1) = sigma(1, 0) = 0.25;
  ball->globalDistribution->init(mu, sigma);
  EXPECT_EQ(Eigen::Vector3d(1, 2, 0), ball->getPositionGlobal(true));
  EXPECT_EQ(Eigen::Vector3d(1, 2, 3), ball->getPositionGlobal(false));
  auto position = ball->getPositionDistributionGlobal();
  EXPECT_EQ(sigma.topLeftCorner(3, 3), position->getSigma());
  // The distribution handed out is separate from the record: changing it must not move the ball.
  position->setMu(Eigen::Vector3d(9, 9, 9));
  EXPECT_EQ(Eigen::Vector3d(1, 2, 3), ball->getPositionGlobal(false));
}

TEST_F(ObjectInfoTest, FlagsFromTheType) {
  DynamicObjectInfo ball(Types::BALL, 0.042);
  EXPECT_TRUE(ball.isBall);
  EXPECT_FALSE(ball.isPlayer);
  EXPECT_FALSE(ball.isFlag);
  EXPECT_TRUE(ball.dynamic);
  EXPECT_FALSE(ball.alive);
  EXPECT_EQ("BALL", ball.name);
  EXPECT_TRUE(ObjectInfo(Types::FLAG2THEM, 0.045, false).isFlag);
  ObjectInfo post(Types::GOAL2THEM, 0.045, false);
  EXPECT_FALSE(post.isBall || post.isPlayer || post.isFlag || post.dynamic);

  PlayerInfo keeper(Types::TEAMMATE1, 0.2);
  EXPECT_TRUE(keeper.isTeamMate && keeper.isKeeper && keeper.isPlayer);
  EXPECT_FALSE(keeper.isOpponent || keeper.isMe);
  EXPECT_EQ(1u, keeper.unum);
  EXPECT_TRUE(PlayerInfo(Types::TEAMMATE2, 0.2).isMe);
  PlayerInfo theirKeeper(Types::OPPONENT1, 0.2);
  EXPECT_TRUE(theirKeeper.isOpponent && theirKeeper.isKeeper);
  EXPECT_FALSE(theirKeeper.isMe);
  // Numbers count from 1 within each team, so the last opponent is 11 and not 22.
  EXPECT_EQ(11u, PlayerInfo(Types::OPPONENT11, 0.2).unum);
}

TEST_F(ObjectInfoTest, ReleasedWholeThroughTheBaseReference) {
  // The object model holds players as plain records: the last base reference must end the player.
  struct CountedPlayer : PlayerInfo {
    CountedPlayer(int* endings) : PlayerInfo(Types::OPPONENT4, 0.2), d_endings(endings) {}
    // The override also makes the build fail if the base classes lose their virtual destructor,
    // without which this body would be skipped.
    ~CountedPlayer() override { ++*d_endings; }
    int* d_endings;
  };
  // Declared before the references, so the counter outlives the object that writes to it.
  int endings = 0;
  rf<ObjectInfo> record = new CountedPlayer(&endings);
  rf<ObjectInfo> other = record;
  // Letting go of one reference leaves the object alive while the other still holds it.
  record.destroy();
  EXPECT_EQ(0, endings);
  other.destroy();
  EXPECT_EQ(1, endings);
}

} // namespace
