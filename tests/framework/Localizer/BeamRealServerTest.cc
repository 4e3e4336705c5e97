// The Kalman localiser after beams on the league's own server (skipped when none is installed), with
// the server's monitor for the truth.
#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "Event/Event.hh"
#include "HumanoidAgent/HumanoidAgent.hh"
#include "Localizer/KalmanLocalizer.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "WorldModel/WorldModel.hh"
#include "support/LeagueServer.hh"
#include "support/ServerMonitor.hh"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace nalt;

namespace {

/// The bound the test is named for. Facing the far half from (-10, 0), the flags in view are 20 m and more
/// away and the server's noise grows with distance: one beam in a CI run came to 0.304 m.
double const s_thirdOfAMetre = 1.0 / 3;

/// Decisions each beam is given: 4 s of standing.
int const s_cyclesPerBeam = 200;

/// One beam and what followed it.
struct BeamRun {
  Eigen::Vector3d target;
  /// The torso as the monitor showed it at the end of the run (the robot stands still).
  Eigen::Affine3d truth = Eigen::Affine3d::Identity();
  /// Seconds since the beam and the own position the localiser gave, every decision.
  std::vector<std::pair<double, Eigen::Vector2d>> estimates;
};

/// Beams to each target in turn and stands, its head sweeping from side to side, recording the
/// localiser's own position every decision.
class BeamingPlayer : public HumanoidAgent {
public:
  BeamingPlayer(int agentPort, testsupport::ServerMonitor& monitor,
                std::vector<Eigen::Vector3d> const& targets)
      : HumanoidAgent("TeamA", "", "127.0.0.1", static_cast<unsigned>(agentPort), 1), d_monitor(monitor) {
    for (Eigen::Vector3d const& target : targets)
      d_runs.push_back({target, Eigen::Affine3d::Identity(), {}});
  }

  void init() override { Singleton<Localizer>::initialize<KalmanLocalizer>(); }

  void think() override {
    AgentSocketComm& link = SAgentSocketComm::getInstance();
    Localizer& localizer = Singleton<Localizer>::getInstance();
    d_monitor.drain();
    if (d_cycle % s_cyclesPerBeam == 0) {
      if (d_run >= 0)
        d_runs[d_run].truth = d_monitor.torso();
      if (++d_run == static_cast<int>(d_runs.size())) {
        s_die = true;
        return;
      }
      link.beam(d_runs[d_run].target);
      localizer.onBeam(new BeamEvent(d_runs[d_run].target));
    }
    // In sync mode every decision is one 0.02 s cycle of the server (whose own clock is too coarse
    // for differences).
    double const sinceBeam = 0.02 * (d_cycle % s_cyclesPerBeam);
    ++d_cycle;
    // The head turns to 1.7 sin(2 pi t / 4), a full sweep each run, 0.1 rad a cycle at most.
    double const target = 1.7 * std::sin(2 * M_PI * (sinceBeam + 0.04) / 4);
    double const angle = SAgentModel::getInstance().getJoint(Types::HEAD1)->getAngle();
    link.moveHingeJoint(Types::HEAD1, std::clamp(target - angle, -0.1, 0.1) / 2);
    d_runs[d_run].estimates.emplace_back(sinceBeam,
                                         localizer.getGlobalTransformation().translation().head<2>());
  }

  std::vector<BeamRun> d_runs;

private:
  testsupport::ServerMonitor& d_monitor;
  int d_cycle = 0;
  int d_run = -1;
};

class BeamRealServer : public testing::Test {
protected:
  void TearDown() override {
    HumanoidAgent::s_die = false;
    Singleton<Localizer>::destroy();
    SClock::destroy();
    SAgentModel::destroy();
    SWorldModel::destroy();
    SCochlea::destroy();
    SAgentSocketComm::destroy();
    SConf::destroy();
  }
};

TEST_F(BeamRealServer, OwnPositionWithinAThirdOfAMetreFromHalfASecondAfterEachBeam) {
  if (std::string why = testsupport::LeagueServer::missing(); !why.empty())
    GTEST_SKIP() << why;
  testsupport::LeagueServer server;
  testsupport::ServerMonitor monitor(server.monitorPort());
  // Places over our half, headings all round: the server turns the robot by up to 10 degrees and
  // moves it by up to 0.05 m when it beams.
  BeamingPlayer player(server.agentPort(), monitor,
                       {{-10, 0, 0}, {-5, 3, 90}, {-13, -6, -45}, {-2, 8, 180}, {-7, 5, -90}, {-4, 0, -170}});
  testing::internal::CaptureStdout();
  player.run();
  testing::internal::GetCapturedStdout();
  SAgentSocketComm::destroy();

  for (BeamRun const& run : player.d_runs) {
    Eigen::Vector2d const truth = run.truth.translation().head<2>();
    SCOPED_TRACE(testing::Message() << "beam to " << run.target.transpose() << ", standing at "
                                    << truth.transpose());
    // The truth is read right: the beam's noise.
    ASSERT_LT((truth - run.target.head<2>()).norm(), 0.08);
    double worst = 0;
    double early = 0;
    std::ostringstream late;
    for (auto const& [sinceBeam, estimate] : run.estimates) {
      double const error = (estimate - truth).norm();
      if (sinceBeam >= 0.1 - 1e-6)
        early = std::max(early, error);
      if (sinceBeam >= 0.5 - 1e-6) {
        worst = std::max(worst, error);
        if (error > s_thirdOfAMetre)
          late << " " << sinceBeam << " s: " << estimate.transpose() << ";";
      }
    }
    EXPECT_LT(worst, s_thirdOfAMetre) << "off by more than a third of a metre at" << late.str();
    std::printf("beam to (%g, %g, %g): worst error from 0.1 s on %.3f m, from 0.5 s on %.3f m\n",
                run.target.x(), run.target.y(), run.target.z(), early, worst);
  }
}

} // namespace
