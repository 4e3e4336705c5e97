/*
 * Checks how the factory singleton picks a creation function by the configured element's type and
 * hands it that element's id. The fixture sets up the singleton with two creators and tears it
 * down again, so no registration or generator carries over between tests. A test puts a
 * configuration in place through the scene, asks for a generator, then looks at the exception's
 * message or at the generator the factory holds.
 */
#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"

#include "GaitGenerator/IKLocusGaitGenerator.hh"
#include "GaitGenerator/SimpleSineGaitGenerator.hh"
#include "support/GaitScene.hh"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::GaitScene;
using vorn::GaitGeneratorFactory;
using vorn::SGaitGeneratorFactory;

namespace {

class GaitFactory : public testing::Test {
protected:
  GaitFactory() {
    SGaitGeneratorFactory::initialize();
    factory().registerCreator("simplesine", &vorn::createGaitGenerator<vorn::SimpleSineGaitGenerator>);
    factory().registerCreator("iklocus", &vorn::createGaitGenerator<vorn::IKLocusGaitGenerator>);
  }
  // Runs before the scene member is destroyed, so the factory lets go of its generator while the
  // scene still exists.
  ~GaitFactory() override { SGaitGeneratorFactory::destroy(); }

  GaitGeneratorFactory& factory() { return SGaitGeneratorFactory::getInstance(); }

  /// The message of the std::runtime_error createGaitGenerator throws; empty when it throws none.
  std::string createError() {
    // Other exception types pass through and fail the test.
    try {
      factory().createGaitGenerator();
    } catch (std::runtime_error const& e) {
      return e.what();
    }
    return "";
  }

  GaitScene scene;
};

TEST_F(GaitFactory, ConfigurationErrorsSayWhatIsMissing) {
  // The last case differs from a registered name in its capitals alone: the lookup is
  // case-sensitive.
  struct Case {
    std::string element, error;
  } const cases[] = {
      {"", "(VornAgent::init) No gait generator defined in configuration!"},
      {"<gaitgenerator id='g'/>",
       "(VornAgent::init) Gait generator defined in configuration has no 'type' attribute!"},
      {"<gaitgenerator type='iklocus'/>",
       "(VornAgent::init) Gait generator defined in configuration has no 'id' attribute!"},
      {"<gaitgenerator type='walker' id='g'/>",
       "(GaitGenerotarFactory::createGaitGenerator) No creation function registered for 'walker'!"},
      {"<gaitgenerator type='IKLocus' id='g'/>",
       "(GaitGenerotarFactory::createGaitGenerator) No creation function registered for 'IKLocus'!"},
  };
  for (Case const& c : cases) {
    scene.configure(c.element, GaitScene::defaultKicks());
    EXPECT_EQ(c.error, createError()) << c.element;
    // Nothing has been built yet, so the handle is still null; the build that succeeds has to come
    // after this loop.
    EXPECT_FALSE(factory().getGaitGenerator());
  }
  // An empty id is an id.
  scene.configure("<gaitgenerator type='simplesine' id=''/>", "");
  EXPECT_EQ("", createError());
}

TEST_F(GaitFactory, TheFirstElementIsBuiltWithTheParametersOfItsId) {
  scene.configure("<gaitgenerator type='simplesine' id='a'><period>0.25</period></gaitgenerator>"
                  "<gaitgenerator type='iklocus' id='b'><period>2</period></gaitgenerator>",
                  GaitScene::defaultKicks());
  factory().createGaitGenerator();
  auto sine = nalt::rf_dynamic_cast<vorn::SimpleSineGaitGenerator>(factory().getGaitGenerator());
  ASSERT_TRUE(sine);
  EXPECT_EQ("a", sine->getId());
  scene.cycle();
  vorn::GaitParams stand;
  sine->generate(&stand);
  // One 0.02 s cycle at a's period of 0.25 s gives 0.16 pi; b's period of 2 s would give 0.02 pi.
  EXPECT_NEAR(0.02 * 2 * M_PI / 0.25, sine->getPhase(), 1e-9);
}

TEST_F(GaitFactory, ANewGeneratorReplacesTheOldOneUnlessItFailsToBuild) {
  scene.configure(GaitScene::gait("iklocus"), GaitScene::defaultKicks());
  factory().createGaitGenerator();
  // This second reference keeps the generator alive after its replacement, so its count can still
  // be read at the end.
  nalt::rf<vorn::GaitGenerator> first = factory().getGaitGenerator();
  ASSERT_TRUE(nalt::rf_dynamic_cast<vorn::IKLocusGaitGenerator>(first));

  scene.configure(GaitScene::gait("iklocus", "<period>0</period>"), GaitScene::defaultKicks());
  EXPECT_NE(std::string::npos, createError().find("/period must be above 0"));
  // The constructor threw, so the factory must still hold the earlier generator.
  EXPECT_EQ(first, factory().getGaitGenerator());

  // A later registration under a name replaces the earlier one.
  factory().registerCreator("iklocus", &vorn::createGaitGenerator<vorn::SimpleSineGaitGenerator>);
  scene.configure(GaitScene::gait("iklocus"), GaitScene::defaultKicks());
  factory().createGaitGenerator();
  EXPECT_TRUE(nalt::rf_dynamic_cast<vorn::SimpleSineGaitGenerator>(factory().getGaitGenerator()));
  // The one reference left is the test's own.
  EXPECT_EQ(1, first->getRefCount()); // released by the factory
}

TEST_F(GaitFactory, WithoutAConfigurationTheSingletonSaysSo) {
  nalt::SConf::destroy();
  EXPECT_NE(std::string::npos, createError().find("must be initialized before use. Call initialize first."));
}

} // namespace
