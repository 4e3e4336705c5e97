// The arithmetic of single steps of the Kalman localiser, on hand-written messages.
#include "KalmanFixture.hh"

#include "AgentModel/AgentModel.hh"
#include "Math/Math.hh"

#include <cstdio>

using namespace nalt;

namespace {

class KalmanStepsTest : public KalmanFixture {
protected:
  void SetUp() override { start(1, "Ours"); }

  // A message at the time with the given vision fields (no vision perceptor when empty); the first
  // one tells the side.
  void message(double time, std::string const& see = "") {
    char now[32];
    std::snprintf(now, sizeof now, "%.2f", time);
    std::string text = std::string("(time (now ") + now + "))(GS " +
                       (d_first ? "(unum 1) (team left) " : "") + "(t 0.00) (pm " + d_playMode +
                       "))(GYR (n torso) (rt 0 0 0))(HJ (n hj1) (ax 0))(HJ (n hj2) (ax 0))";
    if (!see.empty())
      text += "(See " + see + ")";
    d_first = false;
    cycle(text);
  }

  Eigen::Affine3d head() { return SAgentModel::getInstance().getLimb(Types::HEAD)->d_transform; }

  static Eigen::Vector3d polar(double r, double horizontal, double vertical) {
    return Eigen::Vector3d(r, horizontal * degree, vertical * degree);
  }

  static Eigen::VectorXd state(Eigen::Vector3d const& p, Eigen::Vector3d const& v) {
    Eigen::VectorXd mu(6);
    mu << p, v;
    return mu;
  }

  bool d_first = true;
  std::string d_playMode = "BeforeKickOff";
};

TEST_F(KalmanStepsTest, ObservationsCarryTheServersNoiseAndVelocity) {
  message(0.02, "(B (pol 3.00 20.00 50.00))");
  rf<DynamicObjectInfo> ball = localizer().getBall();
  Eigen::Vector3d s1 = polar(3, 20, 50);
  Eigen::Vector3d p1 = head() * Math::polarToCartesian(s1);
  // The server's noise: 0.0965 % of the distance, 0.1480 degrees across, 0.1225 degrees up.
  auto noise = [](Eigen::Vector3d const& s) {
    Eigen::Vector3d moved(s(0) * (1 + 0.0965 / 100), s(1) + 0.1480 * degree, s(2) + 0.1225 * degree);
    return (Math::polarToCartesian(moved) - Math::polarToCartesian(s)).norm();
  };
  double V1 = noise(s1);
  EXPECT_TRUE(ball->visible);
  EXPECT_TRUE(ball->alive);
  Eigen::VectorXd mu = ball->observation->getMu();
  Eigen::MatrixXd sigma = ball->observation->getSigma();
  EXPECT_TRUE(mu.head<3>().isApprox(p1, 1e-12));
  // First sighting: the velocity is the position over the time since 0.
  EXPECT_TRUE(mu.tail<3>().isApprox(p1 / 0.02, 1e-12));
  EXPECT_NEAR(V1, sigma(0, 0), 1e-12);
  EXPECT_NEAR(V1, sigma(2, 2), 1e-12);
  EXPECT_NEAR(V1 / 0.02, sigma(3, 3), 1e-9);
  EXPECT_EQ(0, sigma(0, 1));

  message(0.04);
  message(0.06);
  EXPECT_EQ(mu, ball->observation->getMu());
  EXPECT_TRUE(ball->visible);

  message(0.08, "(B (pol 3.10 21.00 50.00))");
  Eigen::Vector3d s2 = polar(3.1, 21, 50);
  Eigen::Vector3d p2 = head() * Math::polarToCartesian(s2);
  double V2 = noise(s2);
  mu = ball->observation->getMu();
  sigma = ball->observation->getSigma();
  EXPECT_TRUE(mu.tail<3>().isApprox((p2 - p1) / 0.06, 1e-9));
  EXPECT_NEAR(V2, sigma(1, 1), 1e-12);
  // Velocity: this noise over the time step plus the last position noise.
  EXPECT_NEAR(V2 / 0.06 + V1, sigma(4, 4), 1e-9);

  // Seen in a message three cycles ago is not seen now.
  message(0.14, "(F1R (pol 20.00 10.00 -1.00))");
  EXPECT_FALSE(ball->visible);
  EXPECT_TRUE(localizer().getObject(Types::FLAG1THEM)->visible);
}

TEST_F(KalmanStepsTest, FlagsAreSharpenedByTheLineEndsNearThem) {
  // Two line ends within 0.4 m of the flag, one farther.
  message(0.02, "(F1R (pol 20.00 10.00 -1.00)) (F2R (pol 25.00 -20.00 -1.00))"
                " (L (pol 20.10 10.20 -1.10) (pol 25.00 -19.00 -1.00))"
                " (L (pol 19.90 9.90 -0.90) (pol 10.00 40.00 -2.00))");
  Eigen::Vector3d mean = (polar(20, 10, -1) + polar(20.1, 10.2, -1.1) + polar(19.9, 9.9, -0.9)) / 3;
  Eigen::Vector3d flag1 = localizer().getObject(Types::FLAG1THEM)->observation->getMu().head<3>();
  EXPECT_TRUE(flag1.isApprox(head() * Math::polarToCartesian(mean), 1e-12)) << flag1.transpose();
  // 1 degree at 25 m is 0.44 m: too far.
  Eigen::Vector3d flag2 = localizer().getObject(Types::FLAG2THEM)->observation->getMu().head<3>();
  EXPECT_TRUE(flag2.isApprox(head() * Math::polarToCartesian(polar(25, -20, -1)), 1e-12))
      << flag2.transpose();
}

TEST_F(KalmanStepsTest, UnseenEstimatesFollowTheirMotionModels) {
  // Facing our own goal: the ball at the centre is behind us, so it is not expected in view.
  localizer().onBeam(new BeamEvent(Eigen::Vector3d(-6, 0, 180)));
  message(0.02);
  rf<DynamicObjectInfo> ball = localizer().getBall();
  rf<PlayerInfo> mate = localizer().getTeamMates()[2];
  ball->globalDistribution->init(state({0, 0, 0}, {1, 0, 0}), Eigen::MatrixXd::Zero(6, 6));
  mate->globalDistribution->init(state({3, 0, 0}, {1, 0, 0}), Eigen::MatrixXd::Zero(6, 6));
  Eigen::MatrixXd me = localizer().getMe()->globalDistribution->getSigma();

  message(0.04);
  Eigen::VectorXd b = ball->globalDistribution->getMu();
  // Rolling on and slowing down by 1/2.6 per second.
  EXPECT_NEAR(0.02 - 0.0002 / 2.6, b(0), 1e-15);
  EXPECT_NEAR(1 - 0.02 / 2.6, b(3), 1e-15);
  EXPECT_TRUE(ball->globalDistribution->getSigma().isApprox(0.0005 * Eigen::MatrixXd::Identity(6, 6)));
  // Players stay put; their velocity fades by 0.2 % a cycle.
  Eigen::VectorXd m = mate->globalDistribution->getMu();
  EXPECT_NEAR(3 - 0.00002, m(0), 1e-15);
  EXPECT_NEAR(1 - 0.002, m(3), 1e-15);
  EXPECT_TRUE(mate->globalDistribution->getSigma().isApprox(0.003 * Eigen::MatrixXd::Identity(6, 6)));
  // We ourselves: predicted once as ourselves and once more among the players.
  EXPECT_TRUE(localizer().getMe()->globalDistribution->getSigma().isApprox(
      me + 0.0031 * Eigen::MatrixXd::Identity(6, 6)));
  EXPECT_FALSE(localizer().getMe()->alive);
}

TEST_F(KalmanStepsTest, ABallSeenOutsidePlayIsMeasuredStanding) {
  message(0.02, "(B (pol 3.00 0.00 -10.00))");
  message(0.04);
  message(0.06);
  message(0.08, "(B (pol 3.00 5.00 -10.00))");
  Eigen::VectorXd seen = localizer().getBall()->globalObservation->getMu();
  EXPECT_EQ(Eigen::Vector3d::Zero(), Eigen::Vector3d(seen.tail<3>()));

  d_playMode = "PlayOn";
  message(0.10);
  message(0.12);
  message(0.14, "(B (pol 3.00 10.00 -10.00))");
  Eigen::VectorXd moved = localizer().getBall()->globalObservation->getMu();
  EXPECT_TRUE(moved.tail<3>().isApprox((moved.head<3>() - seen.head<3>()) / 0.06, 1e-9));
}

TEST_F(KalmanStepsTest, AbsurdVisionLeavesEveryEstimateFinite) {
  d_playMode = "PlayOn";
  char const* const sights[] = {
      "(B (pol 1e307 0 0)) (F1R (pol 1e308 1e308 -1e308)) (G1R (pol 20 0 0)) (G2R (pol 20 0 0))",
      "(B (pol -5 720 -400)) (P (team Ours) (id 2) (head (pol 1e200 1 1)) (lfoot (pol 1e-300 0 0)))",
      "(F1R (pol 20 10 0)) (F2R (pol 20 10 0)) (G1R (pol 20 10 0)) (G2R (pol 20 10 0)) (F1L (pol 0 0 0))",
      "(P (team Theirs) (id 11) (head (pol 1e150 1e150 1e150)) (rfoot (pol 1 2 3)) (llowerarm (pol 3 2 1)))",
      "(L (pol 1e300 0 0) (pol 1e300 1 0)) (F1R (pol 1e300 0 0)) (B (pol 1e-320 0 0))"};
  double time = 0;
  for (int round = 0; round < 3; ++round)
    for (char const* see : sights) {
      time += 0.02;
      message(time, see);
      time += 0.02;
      message(time);
      for (auto const& object : localizer().getObjects()) {
        ASSERT_TRUE(object->globalDistribution->getMu().allFinite()) << object->name << " after " << see;
        ASSERT_TRUE(object->globalDistribution->getSigma().allFinite()) << object->name << " after " << see;
        ASSERT_TRUE(object->localDistribution->getMu().allFinite()) << object->name << " after " << see;
      }
      ASSERT_TRUE(localizer().getGlobalTransformation().matrix().allFinite()) << see;
      ASSERT_TRUE(localizer().getLocalTransformation().matrix().allFinite()) << see;
    }
}

TEST_F(KalmanStepsTest, PlayersOfWhomNothingWasSeen) {
  message(0.02);
  for (auto const& player : localizer().getPlayers()) {
    // All offsets are zero: no facing, and feet level with the head count as lying.
    EXPECT_EQ(Eigen::Vector3d::Zero(), player->facing) << player->name;
    EXPECT_TRUE(player->lying) << player->name;
  }
}

} // namespace
