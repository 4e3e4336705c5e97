#ifndef TESTS_SUPPORT_TRAINERFIXTURE_HH
#define TESTS_SUPPORT_TRAINERFIXTURE_HH

#include "Behavior/Trainer/Trainer.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "support/Link.hh"
#include "support/StandInServer.hh"
#include "support/TestLocalizer.hh"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testsupport {

/// The test localiser, keeping the beams it is told of.
class BeamLoggingLocalizer : public TestLocalizer {
public:
  void onBeam(nalt::rf<nalt::BeamEvent> event) override { d_beams.push_back(event->getPosition()); }

  std::vector<Eigen::Vector3d> d_beams;
};

/// Player 1 on the left of the shipped body, configured by tests/data/behavior/trainer.xml (its
/// trainers in behaviour tree "train"), with a monitor stand-in on the port trainers connect to,
/// and the player's own link to a stand-in server, which gets each cycle's commands.
class TrainerFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  /// The trainer of that id, built as the behaviour factory builds it.
  template <class T>
  nalt::rf<T> make(std::string const& id) {
    return nalt::rf_cast<T>(nalt::createBehavior<T>(id, "train"));
  }

  /// One decision at WorldModel time `time`: a message of that time, the trainer's update, an
  /// empty goal and achieveGoal (its result), then the Cerebellum's commands and a syn to the
  /// stand-in server (commandsOf the cycle).
  bool cycle(nalt::Behavior& trainer, double time);
  /// What the player sent in the cycle of that index (from 0), the syn included.
  std::string commandsOf(std::size_t cycle);

  BeamLoggingLocalizer& localizer();

  StandInServer d_monitor;
  StandInServer d_server;
  SteppingClock d_clock;
  nalt::AgentSocketComm d_comm;
  std::size_t d_cycles = 0;
};

} // namespace testsupport

#endif
