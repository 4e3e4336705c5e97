// The Kalman localiser on the messages recorded from the real server.
#include "KalmanFixture.hh"

#include "support/TestData.hh"

#include <string>

using namespace nalt;

namespace {

bool finite(rf<Distribution> const& estimate) {
  return estimate->getMu().allFinite() && estimate->getSigma().allFinite();
}

class KalmanRecordedTest : public KalmanFixture, public testing::WithParamInterface<std::string> {};

TEST_P(KalmanRecordedTest, EveryEstimateStaysFinite) {
  std::string const& file = GetParam();
  // The names say "teamA-unum1" or "teamB-unum2".
  std::size_t at = file.find("-unum");
  ASSERT_TRUE(at != std::string::npos && at >= 5 && file.compare(at - 5, 4, "team") == 0) << file;
  start(std::stoul(file.substr(at + 5)), "Team" + file.substr(at - 1, 1));

  // These were recorded after a beam to (-10, 0) facing their goal.
  bool beamed = file.find("beforekickoff-beam-m10-0") != std::string::npos;
  if (beamed)
    localizer().onBeam(new BeamEvent(Eigen::Vector3d(-10, 0, 0)));

  int line = 0;
  for (auto const& message : testsupport::readLines(testsupport::dataPath("samples/" + file))) {
    ++line;
    cycle(message);
    ASSERT_TRUE(localizer().getGlobalTransformation().matrix().allFinite()) << "line " << line;
    ASSERT_TRUE(localizer().getLocalTransformation().matrix().allFinite()) << "line " << line;
    for (auto const& object : localizer().getObjects()) {
      ASSERT_TRUE(finite(object->globalDistribution)) << object->name << " at line " << line;
      ASSERT_TRUE(finite(object->localDistribution)) << object->name << " at line " << line;
      ASSERT_TRUE(finite(object->observation)) << object->name << " at line " << line;
    }
  }

  if (beamed) {
    Eigen::Vector3d at = selfPosition();
    EXPECT_LT((Eigen::Vector2d(at.x(), at.y()) - Eigen::Vector2d(-10, 0)).norm(), 0.2) << at.transpose();
    // The server turns a beamed player by up to 10 degrees.
    EXPECT_LT(angleBetween(heading(), 0), 12 * M_PI / 180) << heading();
    // The ball waits at the centre for the kick-off.
    EXPECT_TRUE(localizer().getBall()->alive);
    EXPECT_LT(localizer().getBall()->getPositionGlobal(true).norm(), 0.25)
        << localizer().getBall()->getPositionGlobal().transpose();
  }
}

INSTANTIATE_TEST_SUITE_P(Recordings, KalmanRecordedTest,
                         testing::ValuesIn(testsupport::recordedPerceptionFiles()),
                         [](testing::TestParamInfo<std::string> const& info) {
                           std::string name = info.param.substr(0, info.param.find('-'));
                           return name + "_" + std::to_string(info.index);
                         });

} // namespace
