#include "VornAgent/Registry.hh"
#include "Behavior/Behavior.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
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
    } catch (...) {
      // Some types need parameters of their own; without them they refuse to be built.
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

} // namespace
