// A formation's answer as the player asks for it every think cycle (its field point, its local point
// and where to face), for each of the nine types on a full field: ten team-mates and eleven opponents
// alive, an opponent holding the rolling ball.
#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "Formation/AnchoredFormation.hh"
#include "Formation/AttackerFormation.hh"
#include "Formation/DefensiveFormation.hh"
#include "Formation/ElasticFormation.hh"
#include "Formation/ManMarkingFormation.hh"
#include "Formation/NarrowZoneFormation.hh"
#include "Formation/StaticFormation.hh"
#include "Formation/WaitFormation.hh"
#include "Formation/WingmanFormation.hh"
#include "FormationFactory/FormationFactory.hh"
#include "Localizer/KalmanLocalizer.hh"
#include "Util/Util.hh"
#include "WorldModel/WorldModel.hh"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

char const* const types[] = {"StaticFormation",     "WaitFormation",     "AttackerFormation",
                             "NarrowZoneFormation", "WingmanFormation",  "DefensiveFormation",
                             "ManMarkingFormation", "AnchoredFormation", "ElasticFormation"};

char const* const formations = R"(<conf>
  <formation id="StaticFormation" type="StaticFormation"><param><loc x="-3" y="1"/></param></formation>
  <formation id="WaitFormation" type="WaitFormation"/>
  <formation id="AttackerFormation" type="AttackerFormation"/>
  <formation id="NarrowZoneFormation" type="NarrowZoneFormation"><param>
    <offset-from-ball x="1" y-defensive="1" y-aggressive="-1" y-scale="0.5"/><limit-x min="-5" max="0"/>
  </param></formation>
  <formation id="WingmanFormation" type="WingmanFormation"/>
  <formation id="DefensiveFormation" type="DefensiveFormation"><param><posnum unum="1">2</posnum></param></formation>
  <formation id="ManMarkingFormation" type="ManMarkingFormation"><param><location index="3"/></param></formation>
  <formation id="AnchoredFormation" type="AnchoredFormation"><param><anchor x="-4" y="2"/>
    <attraction ball="0.1" formation="1"/><damping ball="0.01" formation="0.3"/></param></formation>
  <formation id="ElasticFormation" type="ElasticFormation"><param><defensive x="-10" y="0"/>
    <neutral x="-5" y="2"/><aggressive x="0" y="4"/><attraction ball="0.1" formation="1"/></param></formation>
</conf>)";

// Local estimates equal to the global ones: the cost does not depend on where the frames put things.
void place(nalt::ObjectInfo& record, Eigen::Vector3d const& position, Eigen::Vector3d const& velocity) {
  Eigen::VectorXd mu(6);
  mu << position, velocity;
  record.localDistribution->init(mu, Eigen::MatrixXd::Identity(6, 6));
  record.globalDistribution->init(mu, Eigen::MatrixXd::Identity(6, 6));
  if (auto* dynamic = dynamic_cast<nalt::DynamicObjectInfo*>(&record))
    dynamic->alive = true;
}

struct FullField {
  FullField() {
    nalt::SConf::initialize();
    if (!nalt::SConf::getInstance().isLoaded())
      throw std::runtime_error("no built-in configuration");
    nalt::SCochlea::initialize();
    nalt::SClock::initialize<nalt::RC3DClock>();
    nalt::SWorldModel::initialize();
    nalt::SAgentModel::initialize();
    nalt::SAgentModel::getInstance().setUnum(1);
    nalt::SAgentModel::getInstance().initBody();
    nalt::Singleton<nalt::Localizer>::initialize<nalt::KalmanLocalizer>();
    nalt::Localizer& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
    // The landmarks where they stand (FLAG1US first, the centre circle last): the frame directions
    // come from the goal posts.
    nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
    double fl = world.getFieldLength() / 2, fw = world.getFieldWidth() / 2, gw = world.getGoalWidth() / 2;
    double gh = world.getGoalHeight();
    Eigen::Vector3d const landmarks[] = {{-fl, fw, 0}, {-fl, -fw, 0}, {fl, fw, 0},
                                         {fl, -fw, 0}, {-fl, gw, gh}, {-fl, -gw, gh},
                                         {fl, gw, gh}, {fl, -gw, gh}, {0, 0, 0}};
    for (size_t i = 0; i < localizer.getLandmarks().size(); ++i)
      place(*localizer.getLandmarks()[i], landmarks[i], Eigen::Vector3d::Zero());
    place(*localizer.getBall(), {-1, 2, 0.04}, {1, 0.5, 0});
    int k = 0;
    for (auto const& player : localizer.getPlayers()) {
      ++k;
      if (!player->isMe)
        place(*player, {0.9 * (k % 7) - 4, 0.8 * (k / 7) - 3, 0}, Eigen::Vector3d::Zero());
    }
    vorn::Util::s_possessor = localizer.getOpponents()[3];

    // The formations come from a configuration of their own, read once as start-up does.
    std::string path = (std::filesystem::temp_directory_path() / "formation-bench-XXXXXX").string();
    int fd = mkstemp(path.data());
    if (fd < 0)
      throw std::runtime_error("cannot make a temporary file");
    close(fd);
    std::ofstream(path) << formations;
    nalt::SConf::getInstance().parseConf(path);
    std::remove(path.c_str());
    vorn::SFormationFactory::initialize();
    vorn::FormationFactory& factory = vorn::SFormationFactory::getInstance();
    factory.registerCreator("StaticFormation", &vorn::createFormation<vorn::StaticFormation>);
    factory.registerCreator("AnchoredFormation", &vorn::createFormation<vorn::AnchoredFormation>);
    factory.registerCreator("ElasticFormation", &vorn::createFormation<vorn::ElasticFormation>);
    factory.registerCreator("NarrowZoneFormation", &vorn::createFormation<vorn::NarrowZoneFormation>);
    factory.registerCreator("DefensiveFormation", &vorn::createFormation<vorn::DefensiveFormation>);
    factory.registerCreator("WingmanFormation", &vorn::createFormation<vorn::WingmanFormation>);
    factory.registerCreator("WaitFormation", &vorn::createFormation<vorn::WaitFormation>);
    factory.registerCreator("AttackerFormation", &vorn::createFormation<vorn::AttackerFormation>);
    factory.registerCreator("ManMarkingFormation", &vorn::createFormation<vorn::ManMarkingFormation>);
    // The defensive formation names its position number on the console.
    std::ostringstream console;
    std::streambuf* out = std::cout.rdbuf(console.rdbuf());
    vorn::Formation::createFormations();
    std::cout.rdbuf(out);
  }

  ~FullField() {
    vorn::Formation::s_formationById.clear();
    vorn::SFormationFactory::destroy();
    vorn::Util::s_possessor.destroy();
    nalt::Singleton<nalt::Localizer>::destroy();
  }
};

void BM_Formation(benchmark::State& state) {
  FullField field;
  char const* type = types[state.range(0)];
  state.SetLabel(type);
  vorn::Formation& formation = *vorn::Formation::s_formationById.at(type);
  for (auto _ : state) {
    benchmark::DoNotOptimize(formation.getPositionGlobal());
    benchmark::DoNotOptimize(formation.getPositionLocal());
    benchmark::DoNotOptimize(formation.getFaceDirectionLocal());
  }
}
BENCHMARK(BM_Formation)->DenseRange(0, 8);

} // namespace
