#include "VornAgent/Registry.hh"
#include "Behavior/Behavior.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "NaltException/NaltException.hh"
#include "support/ConfText.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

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
    EXPECT_TRUE(names.insert(name).second) << "registered twice";
    nalt::rf<nalt::Behavior> behavior;
    try {
      behavior = factory.createBehavior(name, "b", "t");
    } catch (nalt::NaltException* e) {
      // Some types need parameters of their own; without them they refuse to be built.
      delete e;
      continue;
    } catch (std::exception const&) {
      continue;
    }
    ++built;
    // The walk-time trainer keeps its base's type name.
    EXPECT_EQ(name == "WalkTimeTrainer" ? "Trainer" : name, behavior->d_type);
  }
  EXPECT_GE(built, static_cast<int>(count) / 2);
  // The framework's beam behaviours are the player's too.
  EXPECT_EQ(1u, names.count("Beam"));
  EXPECT_EQ(1u, names.count("BeamTo"));
}

TEST(Registry, TheKickingSkillsBuildIntoATree) {
  testsupport::PlayerScene scene;
  std::string const overKick = "><slot index='0-0'><behavior refid='kick'/></slot></behavior>";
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
  nalt::SBehaviorFactory::initialize();
  vorn::registerBehaviors(nalt::SBehaviorFactory::getInstance());
  nalt::rf<nalt::BehaviorTree> tree = new nalt::BehaviorTree("k");
  for (char const* type : {"KickOff", "PanicKick", "ReflexKick", "Pass", "Kick"}) {
    bool found = false;
    for (auto const& [id, behavior] : tree->getBehaviors())
      found = found || behavior->d_type == type;
    EXPECT_TRUE(found) << type;
  }
  // The reflex kick finds its kick in the tree as built.
  nalt::rf<nalt::Behavior> reflex = tree->getBehaviors().at("reflex");
  EXPECT_NO_THROW(reflex->update());
  nalt::SBehaviorFactory::destroy();
}

} // namespace
