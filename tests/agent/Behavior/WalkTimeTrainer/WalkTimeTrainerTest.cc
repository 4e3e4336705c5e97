#include "Behavior/WalkTimeTrainer/WalkTimeTrainer.hh"
#include "Behavior/PrimitiveBehavior.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "support/TrainerFixture.hh"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

using Eigen::Vector3d;
using nalt::rf;
using vorn::WalkTimeTrainer;

namespace {

/// The walk under test: it does nothing; the test moves the player.
class Walk : public nalt::PrimitiveBehavior {
public:
  Walk() : PrimitiveBehavior("Walk", "walk") {}
  bool run() override { return true; }
};

/// Cycles 1/64 s apart (exact in single precision): the first run starts at cycle 128 (2 s after the
/// first reset) and lasts at most 10 s (640 cycles); the next starts at cycle 1024.
class WalkTimeTrainerTest : public testsupport::TrainerFixture {
protected:
  void SetUp() override {
    TrainerFixture::SetUp();
    // Standing upright 0.35 m above the ground, facing the opponents' goal (field +x): the
    // torso's x axis (its right) is the field's -y, its y axis (ahead) the field's +x.
    Eigen::Matrix3d facingForward;
    facingForward << 0, 1, 0, -1, 0, 0, 0, 0, 1;
    localizer().d_global.linear() = facingForward;
    standAt(-1, 0);
    nalt::SBehaviorFactory::initialize();
    nalt::SBehaviorFactory::getInstance().registerCreator("WalkTimeTrainer",
                                                          &nalt::createBehavior<WalkTimeTrainer>);
  }

  void TearDown() override {
    nalt::SBehaviorFactory::destroy();
    TrainerFixture::TearDown();
  }

  void standAt(double x, double y) { localizer().d_global.translation() = Vector3d(x, y, 0.35); }

  rf<WalkTimeTrainer> makeWalkTime() {
    rf<WalkTimeTrainer> trainer = nalt::rf_cast<WalkTimeTrainer>(
        nalt::SBehaviorFactory::getInstance().createBehavior("WalkTimeTrainer", "walktime", "train"));
    trainer->addToSlot(new Walk(), 0, 0);
    return trainer;
  }

  /// Cycles from..to (excluded), 1/64 s apart; what the trainer printed.
  std::string runCycles(WalkTimeTrainer& trainer, std::size_t from, std::size_t to) {
    testing::internal::CaptureStdout();
    for (std::size_t c = from; c < to; ++c)
      cycle(trainer, 100 + c / 64.0);
    return testing::internal::GetCapturedStdout();
  }

  static std::string line(Vector3d const& target, double seconds) {
    std::ostringstream text;
    text << "dt: " << target << " " << seconds << "\n";
    return text.str();
  }
};

TEST_F(WalkTimeTrainerTest, IsATrainerMadeUnderItsOwnName) {
  rf<WalkTimeTrainer> trainer = makeWalkTime();
  ASSERT_TRUE(trainer);
  EXPECT_EQ("Trainer", trainer->d_type);
  EXPECT_EQ(10, trainer->d_runTime);
  EXPECT_EQ(3, trainer->d_runs);
  EXPECT_EQ(Vector3d::Zero(), trainer->d_target);
  EXPECT_EQ(0, trainer->d_startTime);
  EXPECT_EQ(0, trainer->d_endTime);
}

TEST_F(WalkTimeTrainerTest, ARunEndsWhenTheCentreIsReachedAndPrintsTheWalksTime) {
  rf<WalkTimeTrainer> trainer = makeWalkTime();
  EXPECT_EQ("resetting!\n", runCycles(*trainer, 0, 128 + 480));
  // 7.5 s into the run the player is 0.4 m from the centre (counted in the ground plane: the
  // torso's height does not count).
  standAt(-0.4, 0);
  std::string out = runCycles(*trainer, 128 + 480, 128 + 482);
  // The centre lay 1 m ahead of the torso at the start.
  EXPECT_EQ(line(Vector3d(0, 1, -0.35), 7.5), out);
  // Ended by the update of the cycle after.
  EXPECT_EQ(nalt::Trainer::END, trainer->d_state);
  EXPECT_TRUE(trainer->d_runDone);

  // The next run still starts 14 s after the first: the period is the trainer's.
  standAt(-1, 0);
  EXPECT_EQ("resetting!\n", runCycles(*trainer, 128 + 482, 1024));
  EXPECT_EQ(nalt::Trainer::SETTLE, trainer->d_state);
  runCycles(*trainer, 1024, 1025);
  EXPECT_EQ(nalt::Trainer::RUN, trainer->d_state);
}

TEST_F(WalkTimeTrainerTest, ACentreNotReachedTakesTheWholeRun) {
  rf<WalkTimeTrainer> trainer = makeWalkTime();
  standAt(-3, 4);
  std::string out = runCycles(*trainer, 0, 128 + 641);
  EXPECT_EQ("resetting!\n" + line(Vector3d(4, 3, -0.35), 10), out);
}

TEST_F(WalkTimeTrainerTest, StartingAtTheCentreEndsTheRunInItsFirstCycle) {
  rf<WalkTimeTrainer> trainer = makeWalkTime();
  standAt(0.3, -0.2);
  std::string out = runCycles(*trainer, 0, 130);
  EXPECT_EQ("resetting!\n" + line(Vector3d(-0.2, -0.3, -0.35), 0), out);
  EXPECT_EQ(nalt::Trainer::END, trainer->d_state);
}

} // namespace
