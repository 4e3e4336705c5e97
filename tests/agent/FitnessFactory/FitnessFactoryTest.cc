#include "FitnessFactory/FitnessFactory.hh"
#include "Fitness/DistFitness.hh"
#include "support/ConfText.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

/// A fitness that tells which creation function made it.
template <int N>
class Marked : public vorn::Fitness {
public:
  explicit Marked(std::string const& id) : Fitness(id) {}
  Values getFitness() override { return Values::Constant(1, N); }
};

std::string errorOf(vorn::FitnessFactory& factory) {
  try {
    factory.createFitness();
  } catch (std::runtime_error const& e) {
    return e.what();
  }
  return "no error";
}

TEST(FitnessFactory, BuildsTheFirstConfiguredFitness) {
  vorn::FitnessFactory factory;
  factory.registerCreator("T", &vorn::createFitness<Marked<1>>);
  // A later registration of a name replaces the earlier.
  factory.registerCreator("T", &vorn::createFitness<Marked<2>>);
  factory.registerCreator("U", &vorn::createFitness<Marked<3>>);
  testsupport::useConf("<conf><fitness id=\"first\" type=\"T\"/><fitness id=\"second\" type=\"U\"/></conf>");
  factory.createFitness();
  ASSERT_TRUE(factory.getFitness());
  EXPECT_EQ("first", factory.getFitness()->getId());
  EXPECT_EQ(2.0, factory.getFitness()->getFitness()[0]);

  // Without a fitness element there is none, and nothing is logged.
  testsupport::useConf("<conf/>");
  factory.createFitness();
  EXPECT_FALSE(factory.getFitness());
}

TEST(FitnessFactory, ConfigurationErrors) {
  vorn::FitnessFactory factory;
  factory.registerCreator("T", &vorn::createFitness<Marked<1>>);
  struct Case {
    std::string fitness;
    std::string error;
  } const cases[] = {
      {"<fitness id=\"f\"/>", "FitnessFactory: fitness f does not have type!"},
      // The type belongs to the element whose id is taken, not to a later one.
      {"<fitness id=\"f\"/><fitness id=\"g\" type=\"T\"/>", "FitnessFactory: fitness f does not have type!"},
      {"<fitness id=\"f\" type=\"Walk\"/>", "createFitness: no creation function registered for 'Walk'!"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.fitness);
    testsupport::useConf("<conf>" + c.fitness + "</conf>");
    EXPECT_EQ(c.error, errorOf(factory));
  }
  // The fitness's own errors pass out: an id that would break its parameter queries.
  testsupport::useConf("<conf><fitness id=\"it's\" type=\"T\"/></conf>");
  EXPECT_THROW(factory.createFitness(), std::runtime_error);
}

TEST(FitnessFactory, CreationFunctionBuildsTheTypeWithTheId) {
  testsupport::PlayerScene scene;
  testsupport::useConf(
      "<conf><fitness id=\"d\" type=\"DistFitness\"><param><ref>5</ref></param></fitness></conf>");
  nalt::rf<vorn::Fitness> fitness = vorn::createFitness<vorn::DistFitness>("d");
  auto dist = nalt::rf_dynamic_cast<vorn::DistFitness>(fitness);
  ASSERT_TRUE(dist);
  EXPECT_EQ("d", dist->getId());
  EXPECT_EQ(5, dist->getRef());
}

} // namespace
