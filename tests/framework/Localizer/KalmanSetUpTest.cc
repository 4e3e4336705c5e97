// The Kalman localiser's fixed set-up and the operations that feed it from outside the cycle.
#include "AgentModel/AgentModel.hh"
#include "Localizer/KalmanLocalizer.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "WorldModel/WorldModel.hh"
#include "support/ConfText.hh"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace nalt;

namespace {

Eigen::Vector3d position(rf<ObjectInfo> const& object) {
  return object->getPositionGlobal();
}

// The fixture owns its localiser directly instead of installing it as the Localizer singleton, so
// a test can rebuild or release it at will. The world and agent models it reads are still
// singletons, shared with whatever ran before, which is why make sets them up afresh.
class KalmanSetUpTest : public testing::Test {
protected:
  void SetUp() override { make(""); }

  // The models for a localiser with the given parameters, our shirt number 2.
  void make(std::string const& parameters, unsigned unum = 2) {
    // The order matters: the parameters come first, for the models and the localiser to be built
    // from, and the shirt number must be set before the constructor runs, since it decides which
    // team mate record getMe returns.
    testsupport::useParameters(parameters);
    SWorldModel::initialize();
    SAgentModel::initialize();
    SAgentModel::getInstance().setUnum(unum);
    // The new localiser is complete before the old one is released. If its constructor throws, the
    // pointer still holds the previous localiser, while the models have already been replaced.
    localizer = std::make_unique<KalmanLocalizer>();
  }

  std::unique_ptr<KalmanLocalizer> localizer;
};

TEST_F(KalmanSetUpTest, LandmarksStandWhereTheFieldSaysInTeamOrder) {
  // SetUp has already built a localiser with the default parameters; this call replaces it. The
  // positions follow as half the length (12), half the width (8) and half the goal width (1), with
  // the posts measured at their top, 0.7.
  make("<fieldlength>24</fieldlength><fieldwidth>16</fieldwidth><goalwidth>2</goalwidth>"
       "<goalheight>0.7</goalheight>");
  struct {
    Types::Object type;
    Eigen::Vector3d at;
  } const table[] = {
      {Types::FLAG1US, {-12, 8, 0}},    {Types::FLAG2US, {-12, -8, 0}},    {Types::FLAG1THEM, {12, 8, 0}},
      {Types::FLAG2THEM, {12, -8, 0}},  {Types::GOAL1US, {-12, 1, 0.7}},   {Types::GOAL2US, {-12, -1, 0.7}},
      {Types::GOAL1THEM, {12, 1, 0.7}}, {Types::GOAL2THEM, {12, -1, 0.7}}, {Types::CENTERCIRCLE, {0, 0, 0}}};
  for (auto const& row : table) {
    rf<ObjectInfo> landmark = localizer->getObject(row.type);
    ASSERT_TRUE(landmark) << Types::nameOf(row.type);
    EXPECT_EQ(row.at, position(landmark)) << landmark->name;
    EXPECT_EQ(Eigen::MatrixXd::Identity(6, 6), landmark->globalDistribution->getSigma()) << landmark->name;
    EXPECT_EQ(0.045, landmark->size);
    EXPECT_FALSE(landmark->dynamic);
  }
  // The midpoint lies on the ground: the mean of the two posts would have z = 0.7, but the height
  // is dropped.
  EXPECT_EQ(Eigen::Vector3d(12, 0, 0), localizer->getTheirGoalMidpointGlobal());
  EXPECT_EQ(Eigen::Vector3d(-12, 0, 0), localizer->getOurGoalMidpointGlobal());
}

TEST_F(KalmanSetUpTest, ObjectModelAndStartingFrames) {
  // One ball, two teams of eleven and the nine landmarks of the table above: 1 + 22 + 9 = 32.
  ASSERT_EQ(32u, localizer->getObjects().size());
  EXPECT_EQ(Types::TEAMMATE2, localizer->getMe()->type);
  EXPECT_EQ(0.042, localizer->getBall()->size);
  EXPECT_FALSE(localizer->getBall()->alive);

  // The agent faces the opponents' goal until told otherwise; no tilt to level.
  Eigen::Affine3d G = localizer->getGlobalTransformation();
  // The torso's forward axis is its y axis. Turning (0, 1, 0) by -90 degrees about z gives (1, 0,
  // 0), the direction of the opponents' goal.
  EXPECT_TRUE(G.linear().isApprox(Eigen::AngleAxisd(-M_PI / 2, Eigen::Vector3d::UnitZ()).toRotationMatrix()));
  EXPECT_EQ(Eigen::Vector3d::Zero(), G.translation());
  EXPECT_TRUE(localizer->getGlobalRotation().isApprox(G));
  EXPECT_TRUE(localizer->getLocalTransformation().matrix().isIdentity());
}

TEST_F(KalmanSetUpTest, LandmarkPairsRunAlongTheFieldAxes) {
  auto along = [](KalmanLocalizer::LandmarkPair const& pair) {
    return (position(pair.second) - position(pair.first)).normalized();
  };
  // Each pair must join two flags or two posts. A flag lies on the ground and a post's top does
  // not, so a mixed pair would slope and fail the comparison. The order within a pair counts too:
  // the second landmark has the larger coordinate.
  ASSERT_EQ(4u, localizer->getPairsAlongY().size());
  ASSERT_EQ(4u, localizer->getPairsAlongX().size());
  for (auto const& pair : localizer->getPairsAlongY())
    EXPECT_TRUE(along(pair).isApprox(Eigen::Vector3d::UnitY()))
        << pair.first->name << " " << pair.second->name;
  for (auto const& pair : localizer->getPairsAlongX())
    EXPECT_TRUE(along(pair).isApprox(Eigen::Vector3d::UnitX()))
        << pair.first->name << " " << pair.second->name;
  // Three landmarks on one goal line: the cross product of the two differences points along +x.
  ASSERT_EQ(8u, localizer->getLandmarkTriples().size());
  // The order of the two differences fixes the sign. On a 24 by 16 field with goals 2 wide and 0.7
  // high, going from FLAG1US to GOAL1US gives b = (0, -7, 0.7) and to FLAG2US gives c = (0, -16,
  // 0). The x part of b x c is -7 * 0 - 0.7 * (-16) = 11.2; swapped, it would be -11.2.
  for (auto const& triple : localizer->getLandmarkTriples()) {
    EXPECT_EQ(triple.first.first, triple.second.first);
    Eigen::Vector3d b = position(triple.first.second) - position(triple.first.first);
    Eigen::Vector3d c = position(triple.second.second) - position(triple.second.first);
    EXPECT_TRUE(b.cross(c).normalized().isApprox(Eigen::Vector3d::UnitX())) << triple.first.first->name;
  }
}

// Playing on the right turns the field by half a turn, so both the side letter and the number
// change. FLAG1US at (-x, +y) in the team frame is 1L for the left team; half a turn takes it to
// (+x, -y), which is 2R. The ball, the players and the centre circle keep their slots.
TEST_F(KalmanSetUpTest, VisionSlotsFollowTheSide) {
  struct {
    Types::Object type;
    Cochlea::InfoID left;
    Cochlea::InfoID right;
  } const table[] = {{Types::BALL, Cochlea::iVisionBall, Cochlea::iVisionBall},
                     {Types::TEAMMATE1, Cochlea::iVisionTeamMate1, Cochlea::iVisionTeamMate1},
                     {Types::TEAMMATE11, Cochlea::iVisionTeamMate11, Cochlea::iVisionTeamMate11},
                     {Types::OPPONENT1, Cochlea::iVisionOpponent1, Cochlea::iVisionOpponent1},
                     {Types::OPPONENT11, Cochlea::iVisionOpponent11, Cochlea::iVisionOpponent11},
                     {Types::FLAG1US, Cochlea::iVisionFlag1L, Cochlea::iVisionFlag2R},
                     {Types::FLAG2US, Cochlea::iVisionFlag2L, Cochlea::iVisionFlag1R},
                     {Types::FLAG1THEM, Cochlea::iVisionFlag1R, Cochlea::iVisionFlag2L},
                     {Types::FLAG2THEM, Cochlea::iVisionFlag2R, Cochlea::iVisionFlag1L},
                     {Types::GOAL1US, Cochlea::iVisionGoal1L, Cochlea::iVisionGoal2R},
                     {Types::GOAL2US, Cochlea::iVisionGoal2L, Cochlea::iVisionGoal1R},
                     {Types::GOAL1THEM, Cochlea::iVisionGoal1R, Cochlea::iVisionGoal2L},
                     {Types::GOAL2THEM, Cochlea::iVisionGoal2R, Cochlea::iVisionGoal1L},
                     {Types::CENTERCIRCLE, Cochlea::iVisionCenterCircle, Cochlea::iVisionCenterCircle}};
  auto record = [&](Types::Object type) -> rf<ObjectInfo> {
    for (auto const& object : localizer->getObjects())
      if (object->type == type)
        return object;
    // An empty pointer makes the ASSERT below stop the test with the type's name.
    return rf<ObjectInfo>();
  };
  // The side is looked up at every call, not fixed at construction: the same localiser must answer
  // differently as soon as the world model's side changes.
  WorldModel& world = SWorldModel::getInstance();
  for (auto const& row : table) {
    rf<ObjectInfo> object = record(row.type);
    ASSERT_TRUE(object) << Types::nameOf(row.type);
    world.setSide(Types::LEFT);
    EXPECT_EQ(row.left, localizer->getCochleaIdForObject(object)) << object->name;
    world.setSide(Types::RIGHT);
    EXPECT_EQ(row.right, localizer->getCochleaIdForObject(object)) << object->name;
    // Until the server tells the side we take the right team's names.
    world.setSide(Types::UNKNOWN_SIDE);
    EXPECT_EQ(row.right, localizer->getCochleaIdForObject(object)) << object->name;
  }
}

TEST_F(KalmanSetUpTest, OwnShirtNumberOutsideTheTeamIsRefusedAtOnce) {
  // Shirt numbers start at 1, so 0 is out, 4 is the first past a team of three, and 12 is past
  // even a full team.
  for (unsigned unum : {0u, 4u, 12u}) {
    SCOPED_TRACE(unum);
    EXPECT_THROW(make("<numberofplayers>3</numberofplayers>", unum), std::runtime_error);
  }
  make("<numberofplayers>3</numberofplayers>", 3);
  EXPECT_EQ(Types::TEAMMATE3, localizer->getMe()->type);
  // Three team mates and eleven opponents: the parameter shortens our own team only.
  EXPECT_EQ(14u, localizer->getPlayers().size());
}

TEST_F(KalmanSetUpTest, BeamSetsThePoseAndCentresTheBall) {
  // Values a beam would not leave behind, so that the zero mean and unit covariance checked below
  // must come from onBeam.
  localizer->getBall()->globalDistribution->init(Eigen::VectorXd::Constant(6, 4),
                                                 Eigen::MatrixXd::Identity(6, 6) * 9);
  localizer->onBeam(new BeamEvent(Eigen::Vector3d(-3, 1, 90)));

  Eigen::VectorXd me(6);
  // The beam carries x, y and a facing in degrees, but no height; the 0.35 is the localiser's own,
  // and the velocity starts at zero.
  me << -3, 1, 0.35, 0, 0, 0;
  EXPECT_EQ(me, localizer->getMe()->globalDistribution->getMu());
  // The server's beam noise (uniform, up to 0.05 m and 10 degrees) is the new pose's uncertainty.
  Eigen::MatrixXd sigma = Eigen::MatrixXd::Identity(6, 6);
  // A uniform error between -a and a has the variance a * a / 3: about 0.00083 for 0.05 m, and
  // about 0.0102 for 10 degrees in radians. Only x and y get it; the other diagonal entries stay
  // 1.
  sigma(0, 0) = sigma(1, 1) = 0.05 * 0.05 / 3;
  EXPECT_TRUE(sigma.isApprox(localizer->getMe()->globalDistribution->getSigma()));
  EXPECT_DOUBLE_EQ(std::pow(10 * M_PI / 180, 2) / 3, localizer->getHeadingVariance());
  EXPECT_EQ(Eigen::VectorXd::Zero(6), localizer->getBall()->globalDistribution->getMu());
  EXPECT_EQ(Eigen::MatrixXd::Identity(6, 6), localizer->getBall()->globalDistribution->getSigma());
  // Facing 90 degrees: the torso's forward axis along field +y; the frames follow at once.
  EXPECT_TRUE((localizer->getGlobalRotation() * Eigen::Vector3d::UnitY()).isApprox(Eigen::Vector3d::UnitY()));
  Eigen::Affine3d G = localizer->getGlobalTransformation();
  EXPECT_TRUE((G * Eigen::Vector3d(0, 1, 0)).isApprox(Eigen::Vector3d(-3, 2, 0.35))) << G.matrix();
  EXPECT_TRUE(
      localizer->globalToLocal(Eigen::Vector3d(-3, 3, 0.35), false).isApprox(Eigen::Vector3d(0, 2, 0)));
  // The facing is absolute: were it added to the earlier 90 degrees, the player would still look
  // along +y.
  localizer->onBeam(new BeamEvent(Eigen::Vector3d(-3, 1, 0)));
  EXPECT_TRUE((localizer->getGlobalRotation() * Eigen::Vector3d::UnitY()).isApprox(Eigen::Vector3d::UnitX()));
  // The rotation alone never carries the position, although the player now stands at (-3, 1).
  EXPECT_TRUE(localizer->getGlobalRotation().translation().isZero());
}

TEST_F(KalmanSetUpTest, BeamsLandWhereTheServerPutsThePlayer) {
  // On our own half, inside the side lines; a beam that is no position changes nothing.
  struct Case {
    // The cases share one localiser and depend on their order. x is limited to -15..0 and y to
    // -10..10, so (-5, 11) lands at (-5, 10); the last two beams are ignored whole, even with a
    // finite position, and must leave that pose standing.
    Eigen::Vector3d beam;
    Eigen::Vector2d at;
  } const cases[] = {{{3, 2, 0}, {0, 2}},
                     {{-20, -12, 0}, {-15, -10}},
                     {{-5, 11, 45}, {-5, 10}},
                     {{NAN, 1, 0}, {-5, 10}},
                     {{-1, 1, INFINITY}, {-5, 10}}};
  for (auto const& c : cases) {
    localizer->onBeam(new BeamEvent(c.beam));
    EXPECT_EQ(c.at, localizer->getMe()->globalDistribution->getMu().head<2>()) << c.beam.transpose();
    EXPECT_TRUE(localizer->getGlobalTransformation().matrix().allFinite());
  }
}

TEST_F(KalmanSetUpTest, InitListensToTheServerLinksBeams) {
  SAgentSocketComm::destroy();
  // Without the link's singleton there is no signal to connect to, and init reports that by
  // throwing.
  EXPECT_THROW(localizer->init(), std::runtime_error);

  SAgentSocketComm::initialize();
  localizer->init();
  localizer->init();
  // The handler runs within emit, so the new pose can be read straight away.
  SAgentSocketComm::getInstance().beam_signal.emit(new BeamEvent(Eigen::Vector3d(-4, 2, 90)));
  EXPECT_EQ(Eigen::Vector3d(-4, 2, 0.35), localizer->getMe()->getPositionGlobal());
  EXPECT_TRUE((localizer->getGlobalRotation() * Eigen::Vector3d::UnitY()).isApprox(Eigen::Vector3d::UnitY()));

  // A released localiser hears nothing more.
  localizer.reset();
  SAgentSocketComm::getInstance().beam_signal.emit(new BeamEvent(Eigen::Vector3d(-4, 2, 90)));
  // This also covers the second init above: a doubled connection would set the same pose twice and
  // go unnoticed, but one left behind would show here.
  EXPECT_TRUE(SAgentSocketComm::getInstance().beam_signal.empty());
  SAgentSocketComm::destroy();
}

TEST_F(KalmanSetUpTest, ResetBallAndExternalMeasurements) {
  rf<DynamicObjectInfo> ball = localizer->getBall();
  // Set by hand to show that resetBall leaves the flag alone. Unlike a beam, which gives the ball
  // a unit covariance, it gives 30 times that.
  ball->alive = true;
  localizer->resetBall();
  EXPECT_EQ(Eigen::VectorXd::Zero(6), ball->globalDistribution->getMu());
  EXPECT_EQ(30 * Eigen::MatrixXd::Identity(6, 6), ball->globalDistribution->getSigma());
  EXPECT_TRUE(ball->alive);

  rf<DynamicObjectInfo> opponent = localizer->getOpponents()[6];
  // Estimate and measurement are equally uncertain, so they meet halfway: 0 + 1 / (1 + 1) * (2 -
  // 0) = 1. The index 6 is shirt number 7.
  opponent->globalDistribution->init(Eigen::VectorXd::Zero(6), Eigen::MatrixXd::Identity(6, 6));
  rf<Distribution> measurement = new NormalDistribution(6);
  measurement->init(Eigen::VectorXd::Constant(6, 2), Eigen::MatrixXd::Identity(6, 6));
  localizer->addGlobalMeasurement(opponent, measurement);
  EXPECT_TRUE(opponent->globalDistribution->getMu().isApprox(Eigen::VectorXd::Constant(6, 1)));
  EXPECT_TRUE(opponent->alive);

  testing::internal::CaptureStdout();
  // A missing object and a missing measurement give the same message, and neither may throw or
  // mark a player alive.
  localizer->addGlobalMeasurement(rf<DynamicObjectInfo>(), measurement);
  localizer->addGlobalMeasurement(localizer->getOpponents()[0], rf<Distribution>());
  EXPECT_EQ("(KalmanLocalizer::addGlobalMeasurement) Null measurement\n"
            "(KalmanLocalizer::addGlobalMeasurement) Null measurement\n",
            testing::internal::GetCapturedStdout());
  EXPECT_FALSE(localizer->getOpponents()[0]->alive);
}

} // namespace
