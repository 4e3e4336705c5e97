#ifndef TESTS_SUPPORT_GOALRECORDER_HH
#define TESTS_SUPPORT_GOALRECORDER_HH

#include "AST/Goal.hh"
#include "Behavior/Behavior.hh"

#include <string>
#include <vector>

namespace testsupport {

/// A leaf that keeps every goal it is asked to achieve and succeeds; it stands in for the gait-generator
/// behaviour or a joint behaviour below the behaviour under test. Registered as "GoalRecorder" by
/// registerGoalRecorder().
class GoalRecorder : public nalt::Behavior {
public:
  GoalRecorder(std::string const& id, std::string const& behaviorTreeId)
      : nalt::Behavior("GoalRecorder", id, behaviorTreeId) {}

  bool achieveGoal() override {
    d_goals.push_back(d_goal);
    return true;
  }

  std::vector<nalt::rf<nalt::StateNode>> d_goals;
};

void registerGoalRecorder();

/// Places a new recorder in the behaviour's slot and returns it.
nalt::rf<GoalRecorder> recordSlot(nalt::Behavior& behavior, unsigned step, unsigned slot);

/// The goal's variable names in tree order (text variables by their text name).
std::vector<std::string> variableNames(nalt::StateNode const& goal);
/// A text variable's value; empty when the goal has none of that name.
std::string textOf(nalt::StateNode const& goal, std::string const& name);

/// A walk-direction goal as the skills give it: "Dir", "Speed" [speed, speed], "FaceDir".
nalt::rf<nalt::StateNode> walkDirectionGoal(Eigen::Vector3d const& dir, double speed,
                                            Eigen::Vector3d const& faceDir);

} // namespace testsupport

#endif
