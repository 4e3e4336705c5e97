// Formations are asked for their points every think cycle: they must not touch the heap.
#include "Formation/Formation.hh"
#include "FormationFactory/FormationFactory.hh"
#include "support/ConfText.hh"
#include "support/CountingNew.hh"
#include "support/Formations.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Whatever may allocate, such as building the scene, the formations and the list of pointers, is
// done before counting starts.
TEST(FormationAllocation, EveryTypeAnswersWithoutAllocating) {
  testsupport::PlayerScene scene;
  scene.me(-3, 1, 0.2).playMode(nalt::Types::PLAY_ON);
  scene.ball(-1, 2).velocity(1, 0);
  for (unsigned unum = 1; unum <= 11; ++unum) {
    if (unum != 2)
      scene.mate(unum, -unum, 3);
    scene.opponent(unum, unum, -3);
  }
  scene.possessor(scene.opponent(4));
  // The types must be registered before createFormations() can build them by the names in the
  // configuration.
  testsupport::registerFormationTypes();
  // Whatever is printed while the formations are built is captured and dropped.
  testing::internal::CaptureStdout();
  testsupport::useConf(
      "<conf>"
      "<formation id='s' type='StaticFormation'><param><loc x='1' y='2'/></param></formation>"
      "<formation id='w' type='WaitFormation'/>"
      "<formation id='a' type='AttackerFormation'/>"
      "<formation id='n' type='NarrowZoneFormation'><param><offset-from-ball x='1' y-defensive='1' "
      "y-aggressive='-1' y-scale='0.5'/><limit-x min='-5' max='0'/></param></formation>"
      "<formation id='g' type='WingmanFormation'/>"
      "<formation id='d' type='DefensiveFormation'><param><posnum unum='2'>1</posnum></param></formation>"
      "<formation id='m' type='ManMarkingFormation'><param><location index='3'/></param></formation>"
      "<formation id='an' type='AnchoredFormation'><param><anchor x='-2' y='0'/>"
      "<attraction ball='0.1' formation='1'/><damping formation='0.3'/></param></formation>"
      "<formation id='e' type='ElasticFormation'><param><defensive x='-10' y='0'/><neutral x='-5' y='2'/>"
      "<aggressive x='0' y='4'/><attraction ball='0.1' formation='1'/></param></formation>"
      "</conf>");
  vorn::Formation::createFormations();
  testing::internal::GetCapturedStdout();
  // One entry for each formation element above. Without this check, a formation that was not built
  // would go untested and the allocation count would still be zero.
  ASSERT_EQ(9u, vorn::Formation::s_formationById.size());
  // These are bare pointers; the map keeps the formations alive until it is cleared below.
  std::vector<vorn::Formation*> formations;
  for (auto const& entry : vorn::Formation::s_formationById)
    formations.push_back(entry.second.get());

  // Adding up the answers uses each of them, and one NaN or infinity makes the final check fail.
  double sum = 0;
  // The first cycle is counted too, so a buffer set up on first use would show. No gtest check
  // stands inside the counted stretch, since its messages could allocate.
  testsupport::startCountingAllocations();
  for (int cycle = 0; cycle < 3; ++cycle)
    for (vorn::Formation* f : formations)
      sum += f->getPositionGlobal().sum() + f->getPositionLocal().sum() + f->getFaceDirectionLocal().sum() +
             f->getSpeed();
  long allocations = testsupport::stopCountingAllocations();
  EXPECT_EQ(0, allocations);
  EXPECT_TRUE(std::isfinite(sum));
  // The map and the factory outlive the test, so they are emptied here, after the last use of the
  // bare pointers.
  vorn::Formation::s_formationById.clear();
  vorn::SFormationFactory::destroy();
}

} // namespace
