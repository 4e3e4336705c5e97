/*
 * Checks the table that links behaviour names to creator functions, from three sides. The first
 * test builds what it can from every entry and compares the type each object reports, the second
 * compares names and creators with a list written out here, and the third builds a whole tree from
 * configuration text. Registration fills a factory that the caller supplies: a local one in the
 * first test, the SBehaviorFactory singleton in the third, where it must be filled before the tree
 * is made.
 */
#include "VornAgent/Registry.hh"
#include "Behavior/ArmsDown/ArmsDown.hh"
#include "Behavior/AssignRoles/AssignRoles.hh"
#include "Behavior/Attack/Attack.hh"
#include "Behavior/AvoidWalk/AvoidWalk.hh"
#include "Behavior/Beam.hh"
#include "Behavior/Behavior.hh"
#include "Behavior/Block/Block.hh"
#include "Behavior/Broadcast/Broadcast.hh"
#include "Behavior/ClearGoal/ClearGoal.hh"
#include "Behavior/Dive/Dive.hh"
#include "Behavior/Dribble/Dribble.hh"
#include "Behavior/DribbleOpponent/DribbleOpponent.hh"
#include "Behavior/Dummy/Dummy.hh"
#include "Behavior/HoldFormation/HoldFormation.hh"
#include "Behavior/InterceptBall/InterceptBall.hh"
#include "Behavior/JointTrajectories/JointTrajectories.hh"
#include "Behavior/Keeper/Keeper.hh"
#include "Behavior/Kick/Kick.hh"
#include "Behavior/KickOff/KickOff.hh"
#include "Behavior/LookAround/LookAround.hh"
#include "Behavior/LookAt/LookAt.hh"
#include "Behavior/MoveJoint.hh"
#include "Behavior/PIDMoveJointTo/PIDMoveJointTo.hh"
#include "Behavior/PanicKick/PanicKick.hh"
#include "Behavior/Pass/Pass.hh"
#include "Behavior/PlanPath/PlanPath.hh"
#include "Behavior/PrimitiveBehavior/GaitGeneratorBehavior/GaitGeneratorBehavior.hh"
#include "Behavior/PrimitiveBehavior/Say/Say.hh"
#include "Behavior/ReflexKick/ReflexKick.hh"
#include "Behavior/Roll/Roll.hh"
#include "Behavior/Squat/Squat.hh"
#include "Behavior/StandUpBack/StandUpBack.hh"
#include "Behavior/StandUpFront/StandUpFront.hh"
#include "Behavior/SwingLeg/SwingLeg.hh"
#include "Behavior/Trainer/Trainer.hh"
#include "Behavior/Wait/Wait.hh"
#include "Behavior/WalkTimeTrainer/WalkTimeTrainer.hh"
#include "Behavior/WalkTo/WalkTo.hh"
#include "Behavior/WaypointWalk/WaypointWalk.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "NaltException/NaltException.hh"
#include "support/ConfText.hh"
#include "support/PlayerScene.hh"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>

namespace {

// Walks the registered table itself, so a newly added type is covered here without a change to
// this test.
TEST(Registry, EveryNameMakesABehaviourOfThatType) {
  testsupport::PlayerScene scene;
  std::size_t count = 0;
  vorn::BehaviorType const* types = vorn::behaviorTypes(count);
  nalt::BehaviorFactory factory;
  vorn::registerBehaviors(factory);
  std::set<std::string> names;
  int built = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = types[i].name;
    SCOPED_TRACE(name);
    // Checked before the build is tried, so a duplicate name is found even among the types that
    // are skipped below.
    EXPECT_TRUE(names.insert(name).second) << "registered twice";
    // Declared outside the try block because its type is compared after it.
    nalt::rf<nalt::Behavior> behavior;
    try {
      behavior = factory.createBehavior(name, "b", "t");
    } catch (nalt::NaltException* e) {
      // Some types need parameters of their own; without them they refuse to be built.
      delete e;
      // The framework throws this exception as a pointer, hence the separate handler and the
      // delete; standard exceptions are caught by reference below.
      continue;
    } catch (std::exception const&) {
      continue;
    }
    ++built;
    // The walk-time trainer keeps its base's type name.
    EXPECT_EQ(name == "WalkTimeTrainer" ? "Trainer" : name, behavior->d_type);
  }
  // Refusals are skipped silently, so without this floor the test would pass even if nothing could
  // be built. With the 40 types listed in the next test, at least 20 have to be built.
  EXPECT_GE(built, static_cast<int>(count) / 2);
  // The framework's beam behaviours are the player's too.
  EXPECT_EQ(1u, names.count("Beam"));
  EXPECT_EQ(1u, names.count("BeamTo"));
}

// Equal sizes together with every expected name being found leave no room for an extra or a
// doubled entry, because the names in this list are all different. A behaviour added to the player
// needs a row here too.
TEST(Registry, EveryTypeOfThePlayersTableUnderItsNameAndNoOther) {
  struct Entry {
    std::string name;
    // The address of the createBehavior instance stands for the class, so a class can be checked
    // without building it. This also covers types that refuse to be built without parameters, and
    // tells WalkTimeTrainer from Trainer, which report the same type name.
    nalt::BehaviorFactory::Creator create;
  } const table[] = {
      {"ArmsDown", &nalt::createBehavior<vorn::ArmsDown>},
      {"AssignRoles", &nalt::createBehavior<vorn::AssignRoles>},
      {"Attack", &nalt::createBehavior<vorn::Attack>},
      {"AvoidWalk", &nalt::createBehavior<vorn::AvoidWalk>},
      {"Beam", &nalt::createBehavior<nalt::Beam>},
      {"BeamTo", &nalt::createBehavior<nalt::BeamTo>},
      {"Block", &nalt::createBehavior<vorn::Block>},
      {"Broadcast", &nalt::createBehavior<vorn::Broadcast>},
      {"ClearGoal", &nalt::createBehavior<vorn::ClearGoal>},
      {"Dive", &nalt::createBehavior<vorn::Dive>},
      {"Dribble", &nalt::createBehavior<vorn::Dribble>},
      {"DribbleOpponent", &nalt::createBehavior<vorn::DribbleOpponent>},
      {"Dummy", &nalt::createBehavior<vorn::Dummy>},
      {"GaitGeneratorBehavior", &nalt::createBehavior<vorn::GaitGeneratorBehavior>},
      {"JointTrajectories", &nalt::createBehavior<vorn::JointTrajectories>},
      {"Keeper", &nalt::createBehavior<vorn::Keeper>},
      {"Kick", &nalt::createBehavior<vorn::Kick>},
      {"KickOff", &nalt::createBehavior<vorn::KickOff>},
      {"HoldFormation", &nalt::createBehavior<vorn::HoldFormation>},
      {"InterceptBall", &nalt::createBehavior<vorn::InterceptBall>},
      {"LookAround", &nalt::createBehavior<vorn::LookAround>},
      {"LookAt", &nalt::createBehavior<vorn::LookAt>},
      {"MoveJoint", &nalt::createBehavior<nalt::MoveJoint>},
      {"MoveJointTo", &nalt::createBehavior<nalt::MoveJointTo>},
      {"Pass", &nalt::createBehavior<vorn::Pass>},
      {"PanicKick", &nalt::createBehavior<vorn::PanicKick>},
      {"PIDMoveJointTo", &nalt::createBehavior<vorn::PIDMoveJointTo>},
      {"PlanPath", &nalt::createBehavior<vorn::PlanPath>},
      {"ReflexKick", &nalt::createBehavior<nalt::ReflexKick>},
      {"Roll", &nalt::createBehavior<vorn::Roll>},
      {"Say", &nalt::createBehavior<vorn::Say>},
      {"Squat", &nalt::createBehavior<vorn::Squat>},
      {"StandUpBack", &nalt::createBehavior<vorn::StandUpBack>},
      {"StandUpFront", &nalt::createBehavior<vorn::StandUpFront>},
      {"SwingLeg", &nalt::createBehavior<vorn::SwingLeg>},
      {"Trainer", &nalt::createBehavior<nalt::Trainer>},
      {"Wait", &nalt::createBehavior<vorn::Wait>},
      {"WalkTimeTrainer", &nalt::createBehavior<vorn::WalkTimeTrainer>},
      {"WalkTo", &nalt::createBehavior<vorn::WalkTo>},
      {"WaypointWalk", &nalt::createBehavior<vorn::WaypointWalk>},
  };
  std::size_t count = 0;
  vorn::BehaviorType const* types = vorn::behaviorTypes(count);
  ASSERT_EQ(std::size(table), count);
  for (Entry const& entry : table) {
    SCOPED_TRACE(entry.name);
    vorn::BehaviorType const* end = types + count;
    // One past the last entry; find_if returns it when no name matches.
    vorn::BehaviorType const* type =
        std::find_if(types, end, [&](vorn::BehaviorType const& t) { return entry.name == t.name; });
    // This has to be an ASSERT, since the next line reads through the pointer and must not do so
    // at the end of the table.
    ASSERT_NE(end, type) << "not registered under this name";
    EXPECT_EQ(entry.create, type->create) << "registered with another class";
  }
}

// Covers what building types one by one cannot: skills that need other behaviours in their slots,
// joined by refid into one tree.
TEST(Registry, TheKickingSkillsBuildIntoATree) {
  testsupport::PlayerScene scene;
  // Begins with the > that closes the opening tag, so it can follow directly after a type
  // attribute. The three skills that use it all refer to the same kick.
  std::string const overKick = "><slot index='0-0'><behavior refid='kick'/></slot></behavior>";
  // The root win offers four skills. KickOff, PanicKick and ReflexKick each hold the kick, Pass
  // holds the walk in slot 0-0 and the kick in slot 1-0, and the kick in turn holds the walk,
  // which ends every chain.
  testsupport::useConf(
      "<conf><behavior-tree id='k'><behaviors><behavior id='win' type='Dummy'><slot index='0-0'>"
      "<behavior refid='kickoff'/><behavior refid='panic'/><behavior refid='reflex'/><behavior refid='pass'/>"
      "</slot></behavior>"
      "<behavior id='kickoff' type='KickOff'" +
      overKick + "<behavior id='panic' type='PanicKick'" + overKick +
      "<behavior id='reflex' type='ReflexKick'" + overKick +
      "<behavior id='pass' type='Pass'><slot index='0-0'><behavior refid='walk'/></slot>"
      "<slot index='1-0'><behavior refid='kick'/></slot></behavior>"
      "<behavior id='kick' type='Kick'><slot index='0-0'><behavior refid='walk'/></slot></behavior>"
      "<behavior id='walk' type='GaitGeneratorBehavior'/></behaviors></behavior-tree></conf>");
  // The tree is given only its id, so the configuration and the filled singleton factory must both
  // be in place before it is constructed.
  nalt::SBehaviorFactory::initialize();
  vorn::registerBehaviors(nalt::SBehaviorFactory::getInstance());
  nalt::rf<nalt::BehaviorTree> tree = new nalt::BehaviorTree("k");
  for (char const* type : {"KickOff", "PanicKick", "ReflexKick", "Pass", "Kick"}) {
    bool found = false;
    // The behaviours are keyed by id, not by type, so each type is looked for by going through
    // them all.
    for (auto const& [id, behavior] : tree->getBehaviors())
      found = found || behavior->d_type == type;
    EXPECT_TRUE(found) << type;
  }
  // The reflex kick finds its kick in the tree as built.
  nalt::rf<nalt::Behavior> reflex = tree->getBehaviors().at("reflex");
  EXPECT_NO_THROW(reflex->update());
  // The factory is a process-wide singleton; destroying it keeps this test's registrations from
  // reaching later tests.
  nalt::SBehaviorFactory::destroy();
}

} // namespace
