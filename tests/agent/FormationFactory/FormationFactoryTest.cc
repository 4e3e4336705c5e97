/*
 * Checks how configured formations come into being. Formation::createFormations walks the
 * formation elements of the configuration, has the factory singleton call the creator registered
 * under each type name, and keeps the results by id in the static map s_formationById. It needs
 * both the configuration and the factory to exist beforehand, and it throws std::runtime_error
 * when either is missing or an element cannot be built. Because map and factory outlive a single
 * test, the fixture registers the types anew and empties both afterwards.
 */
#include "FormationFactory/FormationFactory.hh"

#include "Conf/Conf.hh"
#include "Formation/StaticFormation.hh"
#include "Formation/WaitFormation.hh"
#include "support/ConfText.hh"
#include "support/Formations.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using vorn::Formation;

class FormationFactoryTest : public ::testing::Test {
protected:
  FormationFactoryTest() { testsupport::registerFormationTypes(); }
  ~FormationFactoryTest() override {
    Formation::s_formationById.clear();
    vorn::SFormationFactory::destroy();
  }

  // Replaces the configuration and returns the message of the error that creating its formations
  // raises. Formations built by earlier calls in the same test stay in the map.
  static std::string errorOfCreating(std::string const& xml) {
    testsupport::useConf(xml);
    try {
      Formation::createFormations();
    } catch (std::runtime_error const& e) {
      return e.what();
    }
    return "no error";
  }

  // As a member it is built before the constructor body runs and destroyed after the destructor
  // body, so it outlasts the formations and the factory.
  testsupport::PlayerScene scene;
};

TEST_F(FormationFactoryTest, BuildsEveryConfiguredFormationById) {
  testsupport::useConf(
      "<conf>"
      "<formation id='a' type='StaticFormation'><param><loc x='1' y='2'/></param></formation>"
      "<formation type='Unknown'/>" // no id: skipped before its type is looked at
      "<formation id='b' type='WaitFormation'/>"
      "<formation id='a' type='WaitFormation'/>"
      "</conf>");
  Formation::createFormations();
  // Four elements give two entries: one has no id, and two share the id "a".
  ASSERT_EQ(2u, Formation::s_formationById.size());
  // The later "a" replaces the earlier.
  EXPECT_TRUE(nalt::rf_dynamic_cast<vorn::WaitFormation>(Formation::s_formationById.at("a")));
  EXPECT_EQ("a", Formation::s_formationById.at("a")->getId());
  // The map holds the only reference, so erasing or replacing an entry frees the formation.
  EXPECT_EQ(1, Formation::s_formationById.at("b")->getRefCount());

  testsupport::useConf("<conf/>");
  Formation::createFormations();
  // A further call adds to the map and does not clear it first.
  EXPECT_EQ(2u, Formation::s_formationById.size());
}

TEST_F(FormationFactoryTest, UnknownTypesAndConfigurationErrorsStopStartUp) {
  EXPECT_EQ("createFormation: no creation function registered for 'Circle'!",
            errorOfCreating("<conf><formation id='a' type='Circle'/></conf>"));
  // A missing type is looked up as the empty name and fails like any unknown one.
  EXPECT_EQ("createFormation: no creation function registered for ''!",
            errorOfCreating("<conf><formation id='a'/></conf>"));
  EXPECT_EQ("createFormation: no creation function registered for 'staticformation'!",
            errorOfCreating("<conf><formation id='a' type='staticformation'/></conf>"));
  // Required parameters are already read while the formation is built, so the error comes at
  // start-up and not at the first position query.
  EXPECT_EQ("Formation configuration is missing required parameter: "
            "/conf/formation[@id='z']/param/offset-from-ball/@x",
            errorOfCreating("<conf><formation id='z' type='NarrowZoneFormation'/></conf>"));
  EXPECT_EQ("Formation id with an apostrophe: it's",
            errorOfCreating("<conf><formation id=\"it's\" type='WaitFormation'/></conf>"));
}

// Ignores the id it is given. No formation "none" is configured, so the position parameters read
// as zero, which tells this creator's result from the configured x of 5.
nalt::rf<Formation> createOrigin(std::string const&) {
  return nalt::rf<Formation>(new vorn::StaticFormation("none"));
}

TEST_F(FormationFactoryTest, RegisteringANameAgainReplacesItsCreator) {
  testsupport::useConf("<conf><formation id='a' type='StaticFormation'><param><loc x='5'/></param>"
                       "</formation></conf>");
  vorn::FormationFactory& factory = vorn::SFormationFactory::getInstance();
  factory.registerCreator("StaticFormation", &createOrigin);
  EXPECT_EQ(0, factory.createFormation("StaticFormation", "a")->getPositionGlobal().x());
  factory.registerCreator("StaticFormation", &vorn::createFormation<vorn::StaticFormation>);
  EXPECT_EQ(5, factory.createFormation("StaticFormation", "a")->getPositionGlobal().x());
}

TEST_F(FormationFactoryTest, NeedsTheConfigurationAndTheFactory) {
  vorn::SFormationFactory::destroy();
  testsupport::useConf("<conf/>");
  // The configuration is there but empty: the missing factory is an error even with nothing to
  // create.
  EXPECT_THROW(Formation::createFormations(), std::runtime_error);
  nalt::SConf::destroy();
  testsupport::registerFormationTypes();
  // Now the other way round, with the factory back and the configuration gone.
  EXPECT_THROW(Formation::createFormations(), std::runtime_error);
}

} // namespace
