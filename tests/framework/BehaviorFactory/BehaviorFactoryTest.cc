/*
 * Checks how a factory maps type names to creation functions and how failures come out of it.
 * Before each test the fixture sets up the configuration and registers two classes, one that
 * constructs normally and one whose constructor throws. The tests then create behaviours by name
 * and look at the object, or go through a helper that turns the thrown error into comparable text.
 */
#include "BehaviorFactory/BehaviorFactory.hh"

#include "Conf/Conf.hh"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace nalt;

namespace {

class Kick : public Behavior {
public:
  Kick(std::string const& id, std::string const& tree) : Behavior("Kick", id, tree) {}
};

class Other : public Behavior {
public:
  Other(std::string const& id, std::string const& tree) : Behavior("Other", id, tree) {}
};

class Refusing : public Behavior {
public:
  // Throws once the base class is complete, so unwinding runs the base destructor before the error
  // leaves.
  Refusing(std::string const& id, std::string const&) : Behavior("Refusing", id) {
    throw std::runtime_error("bad parameter of " + id);
  }
};

class BehaviorFactoryTest : public testing::Test {
protected:
  void SetUp() override {
    Singleton<Conf>::initialize();
    factory.registerCreator("Kick", &createBehavior<Kick>);
    factory.registerCreator("Refusing", &createBehavior<Refusing>);
  }
  void TearDown() override { Singleton<Conf>::destroy(); }

  // Catches std::runtime_error only; an exception of another kind would fail the test. A behaviour
  // that does get created is dropped at once.
  std::string errorOf(std::string const& type, std::string const& id, std::string const& tree) {
    try {
      factory.createBehavior(type, id, tree);
    } catch (std::runtime_error const& e) {
      return e.what();
    }
    return "no error";
  }

  BehaviorFactory factory;
};

TEST_F(BehaviorFactoryTest, CreatesTheRegisteredClassWithItsIds) {
  rf<Behavior> kick = factory.createBehavior("Kick", "kick1", "attacker");
  ASSERT_TRUE(kick);
  // The one reference is the test's own, so the factory keeps none.
  EXPECT_EQ(1, kick->getRefCount());
  EXPECT_EQ("Kick", kick->d_type);
  EXPECT_EQ("kick1", kick->d_id);
  EXPECT_EQ("attacker", kick->d_behaviorTreeId);
  EXPECT_TRUE(rf_dynamic_cast<Kick>(kick));

  // Registering a name again replaces its creator. The type is what the constructor passes on, so
  // it now differs from the name asked for.
  factory.registerCreator("Kick", &createBehavior<Other>);
  EXPECT_EQ("Other", factory.createBehavior("Kick", "kick2", "attacker")->d_type);
}

TEST_F(BehaviorFactoryTest, UnknownNamesAndFailingConstructors) {
  // Names are matched by case: "kick" does not find "Kick".
  EXPECT_EQ("createBehavior: no creation function registered for 'kick' with id 'k' in behavior tree 't'!",
            errorOf("kick", "k", "t"));
  EXPECT_EQ("createBehavior: no creation function registered for '' with id 'y' in behavior tree ''!",
            errorOf("", "y", ""));
  // The constructor's own error passes out unchanged (and nothing leaks).
  EXPECT_EQ("bad parameter of r", errorOf("Refusing", "r", "t"));
}

} // namespace
