/*
 * Places recording leaves below a behaviour under test and reads back what goals contain.
 * Registering the type lets a configured tree name it, while recordSlot creates a recorder
 * directly, without the factory.
 */
#include "support/GoalRecorder.hh"

#include "BehaviorFactory/BehaviorFactory.hh"

#include <functional>

namespace testsupport {

void registerGoalRecorder() {
  nalt::SBehaviorFactory::getInstance().registerCreator("GoalRecorder", &nalt::createBehavior<GoalRecorder>);
}

nalt::rf<GoalRecorder> recordSlot(nalt::Behavior& behavior, unsigned step, unsigned slot) {
  nalt::rf<GoalRecorder> recorder = new GoalRecorder("recorder", behavior.d_behaviorTreeId);
  // The slot and the caller share one recorder, so the test can read the goals from the returned
  // reference after running the behaviour.
  behavior.addToSlot(recorder, step, slot);
  return recorder;
}

std::vector<std::string> variableNames(nalt::StateNode const& goal) {
  std::vector<std::string> names;
  // Visits a node before its children, which gives the tree order. The lambda is held in a named
  // std::function so that it can call itself.
  std::function<void(nalt::AST::Node const&)> walk = [&](nalt::AST::Node const& node) {
    for (nalt::rf<nalt::AST::Node> const& child : node) {
      if (auto const* var = dynamic_cast<nalt::StateVarNode const*>(child.get()))
        names.push_back(var->getName().empty() ? var->getTextName() : var->getName());
      walk(*child);
    }
  };
  walk(goal);
  return names;
}

std::string textOf(nalt::StateNode const& goal, std::string const& name) {
  nalt::rf<nalt::StateVarNode> var = goal.findVar(name);
  // An empty result can also mean a variable whose text is empty.
  return var ? var->getTextValue() : std::string();
}

nalt::rf<nalt::StateNode> walkDirectionGoal(Eigen::Vector3d const& dir, double speed,
                                            Eigen::Vector3d const& faceDir) {
  nalt::rf<nalt::StateNode> goal = new nalt::StateNode();
  nalt::rf<nalt::AndNode> conjunct = goal->addDisjunct()->addConjunct();
  conjunct->addVar("Dir", dir);
  conjunct->addVar("Speed", speed, speed);
  conjunct->addVar("FaceDir", faceDir);
  return goal;
}

} // namespace testsupport
