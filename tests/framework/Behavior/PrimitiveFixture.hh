#ifndef TESTS_FRAMEWORK_BEHAVIOR_PRIMITIVEFIXTURE_HH
#define TESTS_FRAMEWORK_BEHAVIOR_PRIMITIVEFIXTURE_HH

#include "AgentModel/AgentModel.hh"
#include "Behavior/Behavior.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "NaltException/NaltException.hh"
#include "WorldModel/WorldModel.hh"
#include "support/Perception.hh"
#include "support/TestData.hh"
#include "support/TestLocalizer.hh"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace behaviortest {

/// The test localiser, keeping the beams it is told of.
class BeamRecordingLocalizer : public testsupport::TestLocalizer {
public:
  void onBeam(nalt::rf<nalt::BeamEvent> event) override { d_beams.push_back(event->getPosition()); }

  std::vector<Eigen::Vector3d> d_beams;
};

/// The models of player `unum` on the shipped body, configured by a file under tests/data/behavior,
/// with a localiser that records beams. The game state comes from server messages.
class PrimitiveFixture : public ::testing::Test {
protected:
  void SetUp() override { start("primitives.xml", 3); }

  void TearDown() override {
    nalt::Behavior::s_actionCommandBehaviors.clear();
    nalt::Singleton<nalt::Localizer>::destroy();
    nalt::SAgentModel::destroy();
    nalt::SWorldModel::destroy();
    nalt::SClock::destroy();
    nalt::SCochlea::destroy();
    nalt::SConf::destroy();
  }

  void start(std::string const& file, unsigned unum) {
    nalt::SConf::initialize();
    nalt::SConf::getInstance().parseConf(testsupport::dataPath("behavior/" + file));
    nalt::SCochlea::initialize();
    nalt::SClock::initialize<nalt::RC3DClock>();
    nalt::SWorldModel::initialize();
    nalt::SAgentModel::initialize();
    model().setUnum(unum);
    model().initBody();
    nalt::Singleton<nalt::Localizer>::initialize<BeamRecordingLocalizer>();
  }

  /// One server message: the Cochlea decodes it, the clock and the game state follow.
  void receive(std::string const& message) {
    testsupport::perceive(message);
    world().update();
  }

  /// A message at `now` with the game-state fields `gameState`.
  void receive(double now, std::string const& gameState) {
    receive("(time (now " + std::to_string(now) + "))(GS " + gameState + ")");
  }

  nalt::AgentModel& model() { return nalt::SAgentModel::getInstance(); }
  nalt::WorldModel& world() { return nalt::SWorldModel::getInstance(); }
  std::vector<Eigen::Vector3d>& beams() {
    return static_cast<BeamRecordingLocalizer&>(nalt::Singleton<nalt::Localizer>::getInstance()).d_beams;
  }

  /// The text of the NaltException that `make` throws; empty when it throws none.
  static std::string naltError(std::function<void()> const& make) {
    try {
      make();
    } catch (nalt::NaltException* e) {
      std::string text = e->what();
      delete e;
      return text;
    }
    return std::string();
  }
};

} // namespace behaviortest

#endif
