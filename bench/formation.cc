// A formation's answer as the player asks for it every think cycle (its field point, its local point
// and where to face), for each of the nine types on a full field: ten team-mates and eleven opponents
// alive, an opponent holding the rolling ball.
#include "Formation/Formation.hh"
#include "FormationFactory/FormationFactory.hh"
#include "Util/Util.hh"
#include "WorldModel/WorldModel.hh"

#include "support/BenchScene.hh"
#include "support/ConfText.hh"
#include "support/Formations.hh"

#include <benchmark/benchmark.h>
#include <iostream>
#include <sstream>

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
struct FullField {
  FullField() {
    nalt::Localizer& localizer = scene.localizer();
    // The landmarks where they stand (FLAG1US first, the centre circle last): the frame directions
    // come from the goal posts.
    nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
    double fl = world.getFieldLength() / 2, fw = world.getFieldWidth() / 2, gw = world.getGoalWidth() / 2;
    double gh = world.getGoalHeight();
    Eigen::Vector3d const landmarks[] = {{-fl, fw, 0}, {-fl, -fw, 0}, {fl, fw, 0},
                                         {fl, -fw, 0}, {-fl, gw, gh}, {-fl, -gw, gh},
                                         {fl, gw, gh}, {fl, -gw, gh}, {0, 0, 0}};
    for (size_t i = 0; i < localizer.getLandmarks().size(); ++i)
      benchsupport::place(*localizer.getLandmarks()[i], landmarks[i]);
    benchsupport::place(*localizer.getBall(), {-1, 2, 0.04}, {1, 0.5, 0});
    scene.spreadPlayers({-4, -3}, {0.9, 0.8});
    vorn::Util::s_possessor = localizer.getOpponents()[3];

    // The formations come from a configuration of their own, read once as start-up does.
    testsupport::useConf(formations);
    testsupport::registerFormationTypes();
    // The defensive formation names its position number on the console.
    std::ostringstream console;
    std::streambuf* out = std::cout.rdbuf(console.rdbuf());
    vorn::Formation::createFormations();
    std::cout.rdbuf(out);
  }

  ~FullField() {
    vorn::Formation::s_formationById.clear();
    vorn::SFormationFactory::destroy();
  }

  benchsupport::BenchScene scene{1};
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
