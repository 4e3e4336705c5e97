#ifndef TESTS_SUPPORT_JOINTTREE_HH
#define TESTS_SUPPORT_JOINTTREE_HH

#include "AgentModel/AgentModel.hh"
#include "Behavior/Behavior.hh"
#include "support/RecordingDebugger.hh"
#include "support/TestLocalizer.hh"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

/// Registers with the BehaviorFactory singleton the player's trajectory, joint-level and posture
/// behaviours under their type names ("JointTrajectories", "PIDMoveJointTo", "ArmsDown", "SwingLeg",
/// "StandUpFront", "StandUpBack", "Roll", "Squat", "Dummy") and the framework's "MoveJoint" and
/// "MoveJointTo".
void registerJointBehaviors();

/// A player's models for configured trees of those behaviours: the shipped body, one behaviour tree
/// "t", the game state from server messages, a test localiser whose frames and ball the test sets,
/// and a recording debugger (off until started).
class JointFixture : public ::testing::Test {
protected:
  void TearDown() override;

  /// The configuration: the body (the shipped one when `body` is empty, else that agentmodel
  /// element) and tree "t" holding `behaviors` (behavior elements); then the models, the localiser,
  /// the debugger and the factory.
  void start(std::string const& behaviors, std::string const& body = "");
  /// Builds tree "t" and returns its behaviour `id`.
  nalt::rf<nalt::Behavior> build(std::string const& id = "win");

  /// A server message to player 3 of the left team at time `now` (a time a float holds exactly
  /// keeps the game clock exact), with the play mode as the server names it ("PlayOn", "Goal_Left";
  /// none when empty) and `more` after the game state; the clock, game state and body follow.
  void receive(double now, std::string const& playMode = "", std::string const& more = "");

  /// One decision from `root` as the agent makes it (update, an empty goal, achieveGoal), which
  /// must succeed; returns the speed each joint was commanded in it, not a number for none.
  std::array<double, nalt::Types::NJOINTS> decide(nalt::rf<nalt::Behavior> const& root);

  /// Behaviour elements: "pid<i>", a PIDMoveJointTo of joint i over "move<i>", a MoveJoint of it,
  /// for every joint.
  static std::string jointMovers();
  /// The slot elements 0-0 to 0-21 holding "pid<i>".
  static std::string jointSlots();

  /// Sets the torso's orientation in the field frame (columns: its right, forward and up axes).
  void setTorso(Eigen::Matrix3d const& orientation);
  /// Sets the ball's agent-local position and velocity.
  void setBall(Eigen::Vector3d const& position, Eigen::Vector3d const& velocity);

  nalt::AgentModel& model() { return nalt::SAgentModel::getInstance(); }
  TestLocalizer& localizer();
  RecordingDebugger& debugger() { return RecordingDebugger::installed(); }
};

} // namespace testsupport

#endif
