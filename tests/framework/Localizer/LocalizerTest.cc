/*
 * Checks the object lists, the frame conversions and the filtered views of a localizer that has
 * received no message. The fixture sets up the Conf, WorldModel and AgentModel singletons and the
 * own number before it builds a new TestLocalizer for each test. The tests then write alive flags
 * and the two transformations straight into the localizer and its objects, and compare what the
 * accessors return.
 */
#include "AgentModel/AgentModel.hh"
#include "Conf/Conf.hh"
#include "WorldModel/WorldModel.hh"
#include "support/TestLocalizer.hh"

#include <gtest/gtest.h>

using namespace nalt;

namespace {

// The bound is on the length of the difference, so a NaN in either vector fails as well.
void expectNear(Eigen::Vector3d const& expected, Eigen::Vector3d const& actual) {
  EXPECT_LT((expected - actual).norm(), 1e-12) << actual.transpose();
}

class LocalizerTest : public testing::Test {
protected:
  void SetUp() override {
    Singleton<Conf>::initialize();
    Singleton<WorldModel>::initialize();
    Singleton<AgentModel>::initialize();
    // Number 3 makes getTeamMates()[2] the own player, because the list counts from 0.
    Singleton<AgentModel>::getInstance().setUnum(3);
    localizer = std::make_unique<testsupport::TestLocalizer>();
  }
  std::unique_ptr<testsupport::TestLocalizer> localizer;
};

// The order of getObjects() is fixed: the ball at 0 and the landmarks from 23 on in the order of
// their types, which leaves 22 places between them. Team mates fill the first 11 places of
// getPlayers(), opponents the next 11.
TEST_F(LocalizerTest, ObjectModel) {
  EXPECT_EQ(22u, localizer->getPlayers().size());
  ASSERT_EQ(32u, localizer->getObjects().size());
  EXPECT_EQ(localizer->getBall(), localizer->getObjects()[0]);
  EXPECT_EQ(localizer->getTeamMates()[0], localizer->getPlayers()[0]);
  EXPECT_EQ(localizer->getOpponents()[0], localizer->getPlayers()[11]);
  EXPECT_EQ(localizer->getTeamMates()[2], localizer->getMe());
  EXPECT_EQ(Types::TEAMMATE3, localizer->getMe()->type);
  // The lookup by type yields a null reference for the values 0 to 22, so a caller has to test the
  // result.
  for (int t = 0; t < 23; ++t)
    EXPECT_FALSE(localizer->getObject(static_cast<Types::Object>(t)));
  for (int t = Types::FLAG1US; t <= Types::CENTERCIRCLE; ++t) {
    auto landmark = localizer->getObject(static_cast<Types::Object>(t));
    EXPECT_EQ(landmark, localizer->getLandmarks()[t - Types::FLAG1US]);
    EXPECT_EQ(landmark, localizer->getObjects()[23 + t - Types::FLAG1US]);
  }
}

// The starting pose is a turn by -90 degrees about z at the origin: local (0, 1, 0), straight
// ahead, is global (1, 0, 0), and local (1, 0, 0) is global (0, -1, 0).
TEST_F(LocalizerTest, FrameConversionsBeforeTheFirstEstimate) {
  expectNear({0, 1, 0}, localizer->globalToLocal({1, 0, 0}));
  expectNear({1, 0, 0}, localizer->localToGlobal({0, 1, 0}));
  expectNear({0, -1, 0}, localizer->rotateLocalToGlobal({1, 0, 0}));
  expectNear({0, 1, 0}, localizer->globalToLocal({1, 0, 2}, true));
}

TEST_F(LocalizerTest, FrameConversionsWithTiltAndPosition) {
  // Both transformations carry the same tilt of 0.2 about x; the global one adds the turn of 0.7
  // and the position.
  localizer->d_global = Eigen::Translation3d(2, -1, 0.4) * Eigen::AngleAxisd(0.7, Eigen::Vector3d::UnitZ()) *
                        Eigen::AngleAxisd(0.2, Eigen::Vector3d::UnitX());
  localizer->d_local = Eigen::Affine3d(Eigen::AngleAxisd(0.2, Eigen::Vector3d::UnitX()));
  Eigen::Vector3d p(3, 4, 0.5);
  expectNear(p, localizer->localToGlobal(localizer->globalToLocal(p)));
  // Flattening clears z after the full conversion. Under a tilt, x and y therefore stay those of
  // the full result and are not recomputed on the ground.
  Eigen::Vector3d flat = localizer->globalToLocal(p, true);
  Eigen::Vector3d full = localizer->globalToLocal(p);
  EXPECT_DOUBLE_EQ(full.x(), flat.x());
  EXPECT_DOUBLE_EQ(full.y(), flat.y());
  EXPECT_EQ(0, flat.z());
  // A direction ignores the position.
  Eigen::Vector3d direction = localizer->rotateLocalToGlobal({0, 1, 0});
  // Only the position changes here, the rotation stays, so the direction must come out as before.
  localizer->d_global.translation() << -7, 3, 0.4;
  expectNear(direction, localizer->rotateLocalToGlobal({0, 1, 0}));
}

TEST_F(LocalizerTest, FilteredViews) {
  auto all = localizer->getFilteredPlayers([](rf<PlayerInfo>) { return true; }, false);
  EXPECT_EQ(localizer->getPlayers(), all);
  EXPECT_TRUE(
      localizer->getFilteredPlayers(nullptr, true).empty()); // nobody alive: the filter is never called
  // The opponent is marked first, yet the team mate comes first in the result: the views keep the
  // order of the list they filter.
  localizer->getOpponents()[4]->alive = true;
  localizer->getTeamMates()[0]->alive = true;
  auto alive = localizer->getFilteredPlayers([](rf<PlayerInfo>) { return true; }, true);
  ASSERT_EQ(2u, alive.size());
  EXPECT_EQ(localizer->getTeamMates()[0], alive[0]);
  EXPECT_EQ(localizer->getOpponents()[4], alive[1]);
  // Without the alive condition the filter is called for the players, and calling an empty
  // std::function throws.
  EXPECT_THROW(localizer->getFilteredPlayers(nullptr, false), std::bad_function_call);

  Localizer::DynamicObjectList dynamic(localizer->getPlayers().begin(), localizer->getPlayers().end());
  // Unlike getFilteredPlayers, this view takes a null filter to mean that every alive object
  // passes.
  EXPECT_EQ(2u, localizer->getAliveObjects(dynamic, nullptr).size());
  auto opponentsOnly = localizer->getAliveObjects(
      dynamic, [](rf<DynamicObjectInfo> o) { return rf_cast<PlayerInfo>(o)->isOpponent; });
  ASSERT_EQ(1u, opponentsOnly.size());
  auto landmarks =
      localizer->getFilteredObjects(localizer->getObjects(), [](rf<ObjectInfo> o) { return !o->dynamic; });
  EXPECT_EQ(localizer->getLandmarks(), landmarks);
}

} // namespace
