// The Kalman localiser fed with the messages the server would send for known scenes.
#include "KalmanFixture.hh"

#include "Shape/Lines.hh"
#include "support/RecordingDebugger.hh"

#include <algorithm>
#include <random>

using namespace nalt;
using testsupport::Scene;
using testsupport::SceneRobot;
using testsupport::serverOrientation;
using testsupport::serverPoint;
using testsupport::standingFacing;

namespace {

Eigen::Vector3d flat(Eigen::Vector3d v) {
  v.z() = 0;
  return v;
}

bool allFinite(KalmanLocalizer& localizer) {
  for (auto const& object : localizer.getObjects())
    for (auto const& estimate : {object->globalDistribution, object->localDistribution})
      if (!estimate->getMu().allFinite() || !estimate->getSigma().allFinite())
        return false;
  return localizer.getGlobalTransformation().matrix().allFinite() &&
         localizer.getLocalTransformation().matrix().allFinite();
}

class KalmanSceneTest : public KalmanFixture {
protected:
  // A standing agent of team "Ours" with shirt number 1 at a team-frame pose, told its side.
  Scene sceneAt(bool right, Eigen::Vector3d const& at, double heading) {
    Scene scene;
    scene.team = "Ours";
    scene.side = right ? "right" : "left";
    scene.torso = serverPoint(at, right);
    scene.orientation = serverOrientation(standingFacing(heading), right);
    scene.ball = serverPoint(scene.ball, right);
    return scene;
  }

  void beam(double x, double y, double degrees) {
    localizer().onBeam(new BeamEvent(Eigen::Vector3d(x, y, degrees)));
  }

  // The agent started, standing at (-6, 0) on the left facing their goal, and beamed there.
  Scene startAtMinusSix() {
    start(1, "Ours");
    Scene scene = sceneAt(false, {-6, 0, 0.385}, 0);
    beam(-6, 0, 0);
    return scene;
  }

  std::mt19937 d_noise{7};
};

TEST_F(KalmanSceneTest, AfterABeamThePoseIsTheBeamedOne) {
  start(1, "Ours");
  Scene scene = sceneAt(false, {-3, 1, 0.385}, 90 * degree);
  scene.noise = &d_noise;
  beam(-3, 1, 90);
  play(scene, 1);
  EXPECT_LT((flat(selfPosition()) - Eigen::Vector3d(-3, 1, 0)).norm(), 0.05) << selfPosition().transpose();
  EXPECT_LT(angleBetween(heading(), 90 * degree), 0.5 * degree);
  EXPECT_TRUE(allFinite(localizer()));
}

struct StillScene {
  bool right;
  Eigen::Vector3d at;
  double heading;
  double neckYaw;
  double headPitch;
  Eigen::Vector3d beamedTo; // x, y, facing in degrees: where the agent thinks it is
};

class KalmanConvergenceTest : public KalmanSceneTest, public testing::WithParamInterface<StillScene> {};

TEST_P(KalmanConvergenceTest, FromAStillSceneThePoseConverges) {
  StillScene const& c = GetParam();
  start(1, "Ours");
  Scene scene = sceneAt(c.right, c.at, c.heading);
  scene.neckYaw = c.neckYaw;
  scene.headPitch = c.headPitch;
  scene.noise = &d_noise;
  beam(c.beamedTo.x(), c.beamedTo.y(), c.beamedTo.z());
  play(scene, 300);
  EXPECT_LT((flat(selfPosition()) - flat(c.at)).norm(), 0.1) << selfPosition().transpose();
  EXPECT_LT(angleBetween(heading(), c.heading), 5 * degree) << heading() / degree;
  EXPECT_TRUE(allFinite(localizer()));
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, KalmanConvergenceTest,
    testing::Values(
        // Facing their goal, beamed 2 m and 30 degrees off.
        StillScene{false, {-3, -1, 0.385}, 30 * degree, 0, 0, {-5, 1, 0}},
        // Looking back at our own goal over the shoulder, head down a little.
        StillScene{false, {4, 3, 0.385}, 150 * degree, 25 * degree, -10 * degree, {3, 3, 180}},
        // The same on the right side of the server's field.
        StillScene{true, {-3, -1, 0.385}, 30 * degree, 0, 0, {-5, 1, 0}},
        StillScene{true, {-8, 2, 0.385}, -20 * degree, 40 * degree, 15 * degree, {-8, 0, 10}}));

TEST_F(KalmanSceneTest, WithoutABeamLandmarkPairsPullTheOrientationFivePercentPerVisionCycle) {
  // Never beamed: the start pose (facing their goal) is taken as certain, so the bearings of the
  // landmarks, read through a position nobody told us, hardly count; the pairs of landmarks pull.
  start(1, "Ours");
  Scene scene = sceneAt(false, {0, 0, 0.385}, 10 * degree);
  play(scene, 1);
  EXPECT_NEAR(0.5, heading() / degree, 0.05);
  // Cycles without vision leave it there.
  play(scene, 2);
  EXPECT_NEAR(0.5, heading() / degree, 0.05);
  play(scene, 1);
  EXPECT_NEAR(0.975, heading() / degree, 0.05);
}

class KalmanBeamNoiseTest : public KalmanSceneTest, public testing::WithParamInterface<double> {};

TEST_P(KalmanBeamNoiseTest, TheServersTurnIsTakenFromTheLandmarksBeforeTheyMoveThePosition) {
  // Beamed to (-10, 0) facing their goal; the server left the robot 0.04 m off and turned by the
  // parameter. The head sweeps from side to side.
  double const turned = GetParam() * degree;
  start(1, "Ours");
  Scene scene = sceneAt(false, {-9.96, 0.03, 0.385}, turned);
  scene.noise = &d_noise;
  beam(-10, 0, 0);
  double worst = 0;
  for (int i = 0; i < 150; ++i) {
    play(scene, 1, [&](Scene& s) { s.neckYaw = 100 * degree * std::sin(i * 0.05); });
    worst = std::max(worst, (flat(selfPosition()) - flat(scene.torso)).norm());
    if (i == 0) { // the first message's vision
      EXPECT_LT(angleBetween(heading(), turned), 1 * degree) << heading() / degree;
    }
  }
  EXPECT_LT(worst, 0.1);
  EXPECT_LT(angleBetween(heading(), turned), 0.5 * degree) << heading() / degree;
  EXPECT_TRUE(allFinite(localizer()));
}

INSTANTIATE_TEST_SUITE_P(Turns, KalmanBeamNoiseTest, testing::Values(-10.0, -5.0, 0.0, 7.0, 10.0));

TEST_F(KalmanSceneTest, TheMessageAfterABeamStillShowsTheOldPose) {
  // Standing where init put us, then beamed in the cycle of message k: message k + 1 (with vision)
  // still shows the old place, message k + 2 the new one.
  start(1, "Ours");
  Scene old = sceneAt(false, {-14.2, 9.2, 0.385}, 0);
  play(old, 30);
  ASSERT_EQ(0, d_cycles % 3); // message k + 1 has vision
  beam(-10, 0, 0);
  play(old, 1);
  EXPECT_LT((flat(selfPosition()) - Eigen::Vector3d(-10, 0, 0)).norm(), 1e-3) << selfPosition().transpose();
  EXPECT_LT(angleBetween(heading(), 0), 1e-3);
  Scene beamed = sceneAt(false, {-10, 0, 0.385}, 0);
  beamed.side.clear();
  beamed.time = old.time;
  play(beamed, 30);
  EXPECT_LT((flat(selfPosition()) - Eigen::Vector3d(-10, 0, 0)).norm(), 0.05) << selfPosition().transpose();
}

TEST_F(KalmanSceneTest, TheGyroscopeCarriesTheTurnWithoutVision) {
  Scene scene = startAtMinusSix();
  play(scene, 3, {}, false);
  // A quarter turn to the left in 0.5 s.
  double const rate = M_PI / 2 / 0.5;
  double turned = 0;
  scene.gyro = Eigen::Vector3d(0, 0, rate);
  play(
      scene, 25,
      [&](Scene& s) {
        turned += rate * 0.02;
        s.orientation = standingFacing(turned);
      },
      false);
  scene.gyro.setZero();
  play(scene, 3, {}, false);
  EXPECT_NEAR(90, turned / degree, 1e-9);
  EXPECT_NEAR(90, heading() / degree, 1e-6);
}

// The up axis the orientation gives in the torso frame, against the one the scene's body has. A
// gross error (a gyroscope turn that did not happen, or a body put down otherwise than believed, as
// the referee moves one) is taken out by the accelerometer within 2 s, standing or lying, without
// any landmark; a smaller one is left to the gyroscope (the get-up motions hand over from one to
// the next by it). The heading of a standing body stays.
TEST_F(KalmanSceneTest, TheAccelerometerBringsTheTiltBack) {
  struct Case {
    char const* name;
    Eigen::Matrix3d body;
    Eigen::Vector3d falseTurn;
    double errorLeft;
  };
  Eigen::Matrix3d const standing = standingFacing(0);
  Eigen::Matrix3d const onBack = standing * Eigen::AngleAxisd(M_PI / 2, Eigen::Vector3d::UnitX());
  // For 0.3 s: 69 and 34 degrees.
  double const gross = 4;
  double const small = 2;
  Case const cases[] = {
      {"standing, the gyroscope reporting a pitch", standing, {gross, 0, 0}, 0},
      {"standing, the gyroscope reporting a roll", standing, {0, -gross, 0}, 0},
      {"standing, the gyroscope reporting a small pitch", standing, {small, 0, 0}, small * 0.3 / degree},
      {"lying on the back", onBack, {0, 0, 0}, 0},
      {"lying on the front", standing * Eigen::AngleAxisd(-M_PI / 2, Eigen::Vector3d::UnitX()), {0, 0, 0}, 0},
      {"lying on a side", standing * Eigen::AngleAxisd(M_PI / 2, Eigen::Vector3d::UnitY()), {0, 0, 0}, 0},
      {"lying on the back, the gyroscope reporting a small pitch",
       onBack,
       {small, 0, 0},
       small * 0.3 / degree},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene = startAtMinusSix();
    scene.orientation = c.body;
    play(scene, 100, {}, false);
    scene.gyro = c.falseTurn;
    play(scene, 15, {}, false);
    scene.gyro.setZero();
    play(scene, 100, {}, false);
    Eigen::Vector3d believed = localizer().getGlobalTransformation().linear().row(2).transpose();
    Eigen::Vector3d truth = c.body.row(2).transpose();
    EXPECT_NEAR(c.errorLeft, std::acos(std::clamp(believed.dot(truth), -1.0, 1.0)) / degree, 2)
        << believed.transpose();
    if (c.body.isApprox(standing) && c.errorLeft == 0) {
      EXPECT_LT(angleBetween(heading(), 0) / degree, 1);
    }
    Singleton<Localizer>::destroy();
  }
}

TEST_F(KalmanSceneTest, ARollingBallIsTrackedInPositionAndVelocity) {
  start(1, "Ours");
  Scene scene = sceneAt(false, {-7, 0, 0.385}, 0);
  scene.playMode = "PlayOn";
  scene.headPitch = -20 * degree;
  scene.noise = &d_noise;
  scene.ball = Eigen::Vector3d(-5, -1, 0.042);
  Eigen::Vector3d velocity(1.5, 0.5, 0);
  beam(-7, 0, 0);
  play(scene, 120, [&](Scene& s) {
    // The ball slows down in proportion to its speed.
    s.ball += velocity * 0.02;
    velocity *= 1 - 0.02 / 2.6;
  });
  rf<DynamicObjectInfo> ball = localizer().getBall();
  EXPECT_TRUE(ball->alive);
  EXPECT_LT((ball->getPositionGlobal() - scene.ball).norm(), 0.15) << ball->getPositionGlobal().transpose();
  Eigen::Vector3d estimated = ball->globalDistribution->getMu().tail<3>();
  EXPECT_LT((estimated - velocity).norm(), 0.25) << estimated.transpose() << " for " << velocity.transpose();
  // Locally: ahead of the agent, moving away and to the left.
  Eigen::Vector3d local = ball->getPositionLocal();
  EXPECT_GT(local.y(), 0);
  EXPECT_LT(ball->localDistribution->getMu()(3), 0.0 + 0.3);
}

TEST_F(KalmanSceneTest, BallBeforeKickOffIsMeasuredStanding) {
  start(1, "Ours");
  Scene scene = sceneAt(false, {-5, 0, 0.385}, 0);
  beam(-5, 0, 0);
  scene.ball = Eigen::Vector3d(-3, 0, 0.042);
  localizer().getBall()->globalDistribution->init((Eigen::VectorXd(6) << -3, 0, 0.042, 2, 0, 0).finished(),
                                                  Eigen::MatrixXd::Identity(6, 6));
  play(scene, 30);
  EXPECT_LT(localizer().getBall()->globalDistribution->getMu().tail<3>().norm(), 0.1);
}

TEST_F(KalmanSceneTest, AnUnseenBallInViewLosesItsCertainty) {
  Scene scene = startAtMinusSix();
  scene.ball = Eigen::Vector3d(-4, 0.5, 0.042);
  play(scene, 30);
  rf<DynamicObjectInfo> ball = localizer().getBall();
  ASSERT_TRUE(ball->alive);

  // Looking away (the head turned far left): it keeps its estimate.
  scene.neckYaw = 110 * degree;
  play(scene, 60);
  EXPECT_TRUE(ball->alive);
  EXPECT_LT(ball->globalDistribution->getSigma()(0, 0), 1);
  EXPECT_FALSE(ball->visible);

  // Looking at where it was, and it is gone: lost at the first vision cycle.
  scene.neckYaw = 0;
  scene.ballPresent = false;
  play(scene, 1);
  EXPECT_FALSE(ball->alive);
  EXPECT_EQ(30 * Eigen::MatrixXd::Identity(6, 6), ball->globalDistribution->getSigma());
  EXPECT_EQ(30 * Eigen::MatrixXd::Identity(6, 6), ball->localDistribution->getSigma());
  EXPECT_TRUE(allFinite(localizer()));
}

class KalmanSidesTest : public KalmanSceneTest, public testing::WithParamInterface<bool> {};

TEST_P(KalmanSidesTest, TeamMatesAndOpponentsLandInTheirOwnRecords) {
  bool right = GetParam();
  start(1, "Ours");
  Scene scene = sceneAt(right, {-6, 0, 0.385}, 0);
  scene.noise = &d_noise;
  // A team mate ahead facing us; an opponent lying on its back, feet toward us.
  Eigen::Vector3d mate(-3, 1.5, 0.385);
  Eigen::Vector3d opponent(-2.5, -1.5, 0.1);
  scene.robots.push_back(
      {"Ours", 2, serverPoint(mate, right), serverOrientation(standingFacing(M_PI), right)});
  Eigen::Matrix3d onItsBack = standingFacing(M_PI) * Eigen::AngleAxisd(M_PI / 2, Eigen::Vector3d::UnitX());
  scene.robots.push_back({"Theirs", 3, serverPoint(opponent, right), serverOrientation(onItsBack, right)});
  beam(-6, 0, 0);
  play(scene, 60);

  Eigen::Vector3d head(0, 0, 0.155);
  rf<PlayerInfo> mateRecord = localizer().getTeamMates()[1];
  EXPECT_TRUE(mateRecord->alive);
  EXPECT_LT((mateRecord->getPositionGlobal() - (mate + head)).norm(), 0.15)
      << mateRecord->getPositionGlobal().transpose();
  EXPECT_FALSE(mateRecord->lying);
  // It faces us: along our local -y.
  EXPECT_GT(mateRecord->facing.normalized().dot(Eigen::Vector3d(0, -1, 0)), 0.98)
      << mateRecord->facing.transpose();

  rf<PlayerInfo> opponentRecord = localizer().getOpponents()[2];
  Eigen::Vector3d opponentHead = opponent + onItsBack * head;
  EXPECT_TRUE(opponentRecord->alive);
  EXPECT_LT((opponentRecord->getPositionGlobal() - opponentHead).norm(), 0.15)
      << opponentRecord->getPositionGlobal().transpose();
  EXPECT_TRUE(opponentRecord->lying);

  // Nobody else, and never ourselves, though we see our own arms.
  for (auto const& player : localizer().getPlayers())
    EXPECT_EQ(player == mateRecord || player == opponentRecord, player->alive) << player->name;
  EXPECT_FALSE(localizer().getMe()->visible);
  EXPECT_TRUE(allFinite(localizer()));
}

INSTANTIATE_TEST_SUITE_P(Sides, KalmanSidesTest, testing::Values(false, true),
                         [](testing::TestParamInfo<bool> const& info) {
                           return info.param ? "Right" : "Left";
                         });

TEST_F(KalmanSceneTest, ATiltedTorsoIsLevelledInTheLocalFrame) {
  start(1, "Ours");
  Scene scene = sceneAt(false, {-6, 0, 0.385}, 20 * degree);
  beam(-6, 0, 20);
  play(scene, 3);
  EXPECT_TRUE(localizer().getLocalTransformation().matrix().isIdentity(1e-3));

  // Pitch forward by 30 degrees about the torso's x axis within 0.3 s.
  double const rate = -30 * degree / 0.3;
  double pitched = 0;
  scene.gyro = Eigen::Vector3d(rate, 0, 0);
  play(scene, 15, [&](Scene& s) {
    pitched += rate * 0.02;
    s.orientation = standingFacing(20 * degree) * Eigen::AngleAxisd(pitched, Eigen::Vector3d::UnitX());
  });
  scene.gyro.setZero();
  play(scene, 6);
  Eigen::Matrix3d R = localizer().getGlobalTransformation().linear();
  EXPECT_TRUE(R.isApprox(scene.orientation, 1e-2)) << R << "\n" << scene.orientation;

  // A point level with the torso centre, 2 m straight ahead.
  Eigen::Vector3d ahead = 2 * flat(R.col(1)).normalized();
  Eigen::Vector3d local = localizer().getLocalTransformation() * (R.transpose() * ahead);
  EXPECT_LT((local - Eigen::Vector3d(0, 2, 0)).norm(), 1e-9) << local.transpose();
  EXPECT_LT((localizer().globalToLocal(selfPosition() + ahead) - Eigen::Vector3d(0, 2, 0)).norm(), 1e-9);
}

TEST_F(KalmanSceneTest, LyingOnTheBackKeepsTheLocalFrameFinite) {
  Scene scene = startAtMinusSix();
  play(scene, 3);
  // Onto the back in 0.5 s: the torso's forward axis ends straight up, its x and y axes flatten
  // onto one line.
  double const rate = 90 * degree / 0.5;
  double turned = 0;
  scene.gyro = Eigen::Vector3d(rate, 0, 0);
  play(scene, 25, [&](Scene& s) {
    turned += rate * 0.02;
    s.torso.z() = 0.1;
    s.orientation = standingFacing(0) * Eigen::AngleAxisd(turned, Eigen::Vector3d::UnitX());
  });
  scene.gyro.setZero();
  play(scene, 3);
  ASSERT_TRUE(allFinite(localizer()));
  // The field's vertical stays the local vertical.
  Eigen::Affine3d L = localizer().getLocalTransformation();
  Eigen::Vector3d up = localizer().getGlobalTransformation().linear().transpose() * Eigen::Vector3d::UnitZ();
  EXPECT_TRUE((L * up).isApprox(Eigen::Vector3d::UnitZ(), 1e-6)) << (L * up).transpose();
}

TEST_F(KalmanSceneTest, GoalDirectionsAndTheirWarnings) {
  Scene scene = startAtMinusSix();
  testing::internal::CaptureStderr();
  play(scene, 30);
  EXPECT_TRUE(localizer().getForwardDirLocal().isApprox(Eigen::Vector3d(0, 1, 0), 1e-2))
      << localizer().getForwardDirLocal().transpose();
  // From our -y post to our +y one: for a player facing their goal, to the left.
  EXPECT_TRUE(localizer().getRightDirLocal().isApprox(Eigen::Vector3d(-1, 0, 0), 1e-2));
  EXPECT_EQ("", testing::internal::GetCapturedStderr());

  // Estimates that disagree with the field's sizes.
  localizer()
      .getObject(Types::GOAL1US)
      ->globalDistribution->setMu((Eigen::VectorXd(6) << -15, 2.15, 0.8, 0, 0, 0).finished());
  localizer()
      .getObject(Types::GOAL1THEM)
      ->globalDistribution->setMu((Eigen::VectorXd(6) << 17, 1.05, 0.8, 0, 0, 0).finished());
  localizer()
      .getObject(Types::GOAL2THEM)
      ->globalDistribution->setMu((Eigen::VectorXd(6) << 17, -1.05, 0.8, 0, 0, 0).finished());
  play(scene, 1);
  testing::internal::CaptureStderr();
  localizer().getRightDirLocal();
  localizer().getForwardDirLocal();
  EXPECT_EQ("Line between goal posts has unexpected length: 3.2\n"
            "Line between goal midpoints has unexpected length: 32.0047\n",
            testing::internal::GetCapturedStderr());

  // A lost estimate is asked every cycle: it is said once, not every time.
  testing::internal::CaptureStderr();
  localizer().getRightDirLocal();
  localizer().getForwardDirLocal();
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST_F(KalmanSceneTest, WithoutADebuggerTheLocaliserRunsWithDrawingOff) {
  Scene scene = startAtMinusSix();
  SDebugger::destroy();
  EXPECT_NO_THROW(play(scene, 3));
  EXPECT_LT((flat(selfPosition()) - Eigen::Vector3d(-6, 0, 0)).norm(), 0.05);
}

TEST_F(KalmanSceneTest, SeenLinesAreDrawnOnlyInVerboseDebugging) {
  start(1, "Ours");
  auto& debugger = testsupport::RecordingDebugger::installed();
  Scene scene = sceneAt(false, {-6, 0, 0.385}, 0);
  beam(-6, 0, 0);
  play(scene, 30);
  debugger.start();
  play(scene, 3);
  EXPECT_TRUE(debugger.drawings().empty());

  debugger.setVerbose(true);
  play(scene, 1);
  auto segments = debugger.shapesOf<LineSegment>();
  ASSERT_EQ(2 * SCochlea::getInstance().getLines().size(), segments.size());
  ASSERT_FALSE(segments.empty());
  for (size_t i = 0; i < segments.size(); i += 2) {
    rf<LineSegment> line3d = segments[i];
    rf<LineSegment> line2d = segments[i + 1];
    EXPECT_EQ("Lines.3D", line3d->getName());
    EXPECT_EQ(Eigen::Vector4d(1, 1, 0, 1), line3d->getColour());
    EXPECT_EQ("Lines.2D", line2d->getName());
    EXPECT_EQ(Eigen::Vector4d(0, 0, 0, 0.5), line2d->getColour());
    EXPECT_EQ(2, line3d->getThickness());
    // Field lines lie on the ground.
    EXPECT_NEAR(0, line3d->getStart().z(), 0.05);
    EXPECT_NEAR(0, line3d->getEnd().z(), 0.05);
    EXPECT_EQ(0, line2d->getStart().z());
    EXPECT_EQ(flat(line3d->getEnd()), line2d->getEnd());
  }
}

// The field that starts with start, written twice.
std::string twice(std::string message, std::string const& start) {
  size_t from = message.find(start);
  size_t end = from;
  for (int depth = 0; end < message.size(); ++end) {
    depth += message[end] == '(' ? 1 : message[end] == ')' ? -1 : 0;
    if (depth == 0)
      break;
  }
  std::string field = message.substr(from, end + 1 - from);
  return message.insert(end + 1, " " + field);
}

TEST_F(KalmanSceneTest, SlotsStampedTwiceInOneMessageKeepTheLastVelocity) {
  Scene scene = startAtMinusSix();
  scene.playMode = "PlayOn";
  scene.ball = Eigen::Vector3d(-4, 0.5, 0.042);
  scene.robots.push_back({"Ours", 2, Eigen::Vector3d(-3, -1, 0.385), standingFacing(M_PI)});
  play(scene, 30);

  rf<DynamicObjectInfo> ball = localizer().getBall();
  rf<PlayerInfo> mate = localizer().getTeamMates()[1];
  Eigen::Vector3d ballVelocity = ball->observation->getMu().tail<3>();
  Eigen::Vector3d mateVelocity = mate->observation->getMu().tail<3>();
  Eigen::Vector3d measured = ball->globalObservation->getMu().tail<3>();
  scene.vision = true;
  std::string message = twice(twice(testsupport::perceptionMessage(scene), "(B "), "(P (team Ours) (id 2)");
  ASSERT_NE(std::string::npos, message.find(") (P (team Ours) (id 2)")) << message;
  cycle(message);
  ASSERT_EQ(0, SCochlea::getInstance().getDt(Cochlea::iVisionBall));
  ASSERT_EQ(0, SCochlea::getInstance().getDt(Cochlea::iVisionTeamMate2));
  EXPECT_TRUE(ball->visible);
  EXPECT_TRUE(mate->visible);
  EXPECT_EQ(ballVelocity, ball->observation->getMu().tail<3>());
  EXPECT_EQ(mateVelocity, mate->observation->getMu().tail<3>());
  EXPECT_EQ(measured, ball->globalObservation->getMu().tail<3>());
  EXPECT_TRUE(allFinite(localizer()));
}

TEST_F(KalmanSceneTest, AClockThatStandsStillCarriesNothingForward) {
  Scene scene = startAtMinusSix();
  scene.ball = Eigen::Vector3d(-4, 0.5, 0.042);
  play(scene, 31);
  scene.vision = false;
  scene.gyro = Eigen::Vector3d(0.5, 0.2, 1);
  std::string message = testsupport::perceptionMessage(scene);
  cycle(message);

  auto sigmas = [&] {
    std::vector<Eigen::MatrixXd> result;
    for (auto const& object : localizer().getObjects())
      result.push_back(object->globalDistribution->getSigma());
    return result;
  };
  std::vector<Eigen::MatrixXd> before = sigmas();
  Eigen::Affine3d rotation = localizer().getGlobalRotation();
  // The same message again, and one without the time perceptor.
  cycle(message);
  cycle(message.substr(message.find("(GS")));
  EXPECT_EQ(before, sigmas());
  EXPECT_TRUE(rotation.isApprox(localizer().getGlobalRotation(), 0));
  EXPECT_TRUE(allFinite(localizer()));

  // Time runs on: so do the estimates.
  scene.time += 0.02;
  cycle(testsupport::perceptionMessage(scene));
  EXPECT_NE(before, sigmas());
}

} // namespace
