/*
 * Sets up the process-wide state a benchmark runs on and clears it again. The constructor settles
 * the configuration before it starts the player; place then overwrites the estimates of single
 * records, and spreadPlayers does so for the players other than the agent. The localiser is a
 * singleton, so scenes alive at the same time would share it.
 */
#include "support/BenchScene.hh"

#include "Util/Util.hh"
#include "support/ConfText.hh"
#include "support/SilentPlayer.hh"

namespace benchsupport {

void place(nalt::ObjectInfo& record, Eigen::Vector3d const& at, Eigen::Vector3d const& velocity) {
  Eigen::VectorXd mu(6);
  mu << at, velocity;
  record.localDistribution->init(mu, Eigen::MatrixXd::Identity(6, 6));
  record.globalDistribution->init(mu, Eigen::MatrixXd::Identity(6, 6));
  if (auto* dynamic = dynamic_cast<nalt::DynamicObjectInfo*>(&record))
    dynamic->alive = true;
}

BenchScene::BenchScene(unsigned unum, std::string const& conf, std::string const& team) {
  if (conf.empty())
    testsupport::useShippedConf();
  else
    testsupport::useConf(conf);
  testsupport::startSilentPlayer(unum, team);
}

BenchScene::~BenchScene() {
  vorn::Util::s_avoidFactors.clear();
  vorn::Util::s_possessor.destroy();
  nalt::Singleton<nalt::Localizer>::destroy();
}

nalt::Localizer& BenchScene::localizer() const {
  return nalt::Singleton<nalt::Localizer>::getInstance();
}

void BenchScene::spreadPlayers(Eigen::Vector2d const& origin, Eigen::Vector2d const& step,
                               Eigen::Vector2d const& facing) {
  int k = 0;
  for (auto const& player : localizer().getPlayers()) {
    // The agent's own record is counted before it is skipped, so its cell stays empty.
    ++k;
    if (player->isMe)
      continue;
    // With origin (-2, -1) and step (0.7, 0.6), k = 9 falls in column 2 of row 1, at (-0.6, -0.4).
    place(*player, {origin.x() + step.x() * (k % 7), origin.y() + step.y() * (k / 7), 0});
    if (!facing.isZero())
      player->facing = Eigen::Vector3d(k % 2 ? facing.x() : -facing.x(), facing.y(), 0);
  }
}

} // namespace benchsupport
