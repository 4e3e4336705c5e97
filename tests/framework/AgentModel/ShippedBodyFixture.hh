/*
 * Sets up the model, the singletons it depends on and a localiser whose pose tests can write
 * directly, then hands out short accessors to them.
 */
#ifndef TESTS_AGENTMODEL_SHIPPEDBODYFIXTURE_HH
#define TESTS_AGENTMODEL_SHIPPEDBODYFIXTURE_HH

#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "WorldModel/WorldModel.hh"
#include "support/ConfText.hh"
#include "support/TestLocalizer.hh"

#include <gtest/gtest.h>

/// The body of the shipped configuration, built, with the models and a test localiser around it.
class ShippedBodyFixture : public testing::Test {
protected:
  // The order matters: initBody reads the configuration and registers perceptors with the Cochlea,
  // so both come first.
  void SetUp() override {
    testsupport::useShippedConf();
    nalt::Singleton<nalt::Cochlea>::initialize();
    nalt::Singleton<nalt::Clock>::initialize<nalt::RC3DClock>();
    nalt::Singleton<nalt::WorldModel>::initialize();
    nalt::Singleton<nalt::AgentModel>::initialize();
    model().setUnum(1);
    model().initBody();
    nalt::Singleton<nalt::Localizer>::initialize<testsupport::TestLocalizer>();
  }
  void TearDown() override { nalt::Singleton<nalt::Localizer>::destroy(); }

  nalt::AgentModel& model() { return nalt::Singleton<nalt::AgentModel>::getInstance(); }
  // The unchecked cast holds because SetUp installs a TestLocalizer. It must not be used after a
  // test has destroyed or replaced the localiser.
  testsupport::TestLocalizer& localizer() {
    return static_cast<testsupport::TestLocalizer&>(nalt::Singleton<nalt::Localizer>::getInstance());
  }
  /// A limb's pose in the torso frame.
  Eigen::Affine3d const& pose(nalt::Types::BodyPart part) { return model().getLimb(part)->d_transform; }
};

#endif
