/*
 * Turns a goal for one body joint into a speed command, in two layers. The upper behaviour
 * compares the wanted angle with the joint's present one and puts a speed into the goal for its
 * single slot; the leaf takes that speed, notes it on the joint's record and issues an action.
 * Both read their joint number from the configuration at construction but look up its record
 * afresh on each use.
 */
#include "Behavior/MoveJoint.hh"

#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "NaltException/NaltException.hh"

#include <algorithm>
#include <cmath>

namespace nalt {

namespace {

/// The joint a joint behaviour's "/joint" parameter names; it must be one of the body's joints.
Types::Joint configuredJoint(Behavior const& behavior) {
  std::string where =
      " (behavior '" + behavior.d_id + "' in behavior tree '" + behavior.d_behaviorTreeId + "')";
  XMLNodeSet nodes = SConf::getInstance().getParams(behavior.d_behaviorTreeId, behavior.d_id, "/joint");
  if (nodes.empty()) {
    NaltException* e = new NaltException(behavior.d_type + " behavior requires a joint parameter");
    *e << where << "\n";
    throw e;
  }
  std::string text = nodes.front().getContent();
  int number = Conf::readValue<int>(text, -1);
  auto joint = static_cast<Types::Joint>(number);
  // The range test comes first, so getJoint is asked only about numbers in range; unreadable text
  // became -1 and fails here too.
  if (number < 0 || number >= Types::NJOINTS || !SAgentModel::getInstance().getJoint(joint)) {
    NaltException* e = new NaltException(behavior.d_type + " behavior: joint parameter '" + text +
                                         "' names no joint of the body");
    *e << where << "\n";
    throw e;
  }
  return joint;
}

/// The body's record of the joint; the body may have been rebuilt since the behaviour was made.
rf<Joint> jointRecord(Behavior const& behavior, Types::Joint joint) {
  rf<Joint> record = SAgentModel::getInstance().getJoint(joint);
  if (!record) {
    NaltException* e = new NaltException(behavior.d_type + " behavior '" + behavior.d_id +
                                         "': the body has no joint " + std::to_string(joint));
    throw e;
  }
  return record;
}

rf<StateVarNode> goalVar(rf<StateNode> const& goal, std::string const& name) {
  return goal ? goal->findVar(name) : rf<StateVarNode>();
}

double midpoint(StateVarNode const& var) {
  return (var.getLow() + var.getHigh()) * 0.5;
}

} // namespace

MoveJoint::MoveJoint(std::string const& id, std::string const& behaviorTreeId)
    : PrimitiveBehavior("MoveJoint", id, behaviorTreeId), d_joint(configuredJoint(*this)) {}

rf<StateNode> MoveJoint::getCurrentState() {
  return rf<StateNode>();
}

ConfidenceInterval MoveJoint::getCapability(rf<StateNode>, rf<StateNode>) {
  return ConfidenceInterval(1.0, 0.0);
}

bool MoveJoint::run() {
  AgentModel& model = SAgentModel::getInstance();
  rf<StateVarNode> speedVar = goalVar(d_goal, "Speed");
  // Leaves before anything is changed: without a speed, neither the joint's record nor the command
  // is touched.
  if (!speedVar)
    return false;
  double speed = midpoint(*speedVar);
  jointRecord(*this, d_joint)->d_speed = speed;
  model.setJointCommandTime(SClock::getInstance().getTime());
  // The last command, once the Cerebellum has let go of it, serves again.
  auto* kept = dynamic_cast<MoveJointAction*>(d_actionCommand.get());
  // A count of 1 means only d_actionCommand still holds the action; with another holder, writing
  // the speed would alter a command already handed over.
  if (kept && kept->getRefCount() == 1 && kept->d_joint == d_joint) {
    kept->d_speed = speed;
    issue(d_actionCommand);
  } else {
    issue(new MoveJointAction(d_joint, speed));
  }
  return true;
}

MoveJointTo::MoveJointTo(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("MoveJointTo", id, behaviorTreeId), d_joint(configuredJoint(*this)) {
  buildStepTree({1});
}

rf<StateNode> MoveJointTo::generateGoal(unsigned, unsigned) {
  rf<StateNode> goal = new StateNode();
  rf<AndNode> conjunct = goal->addDisjunct()->addConjunct();
  rf<Joint> joint = jointRecord(*this, d_joint);
  rf<StateVarNode> angle = goalVar(d_goal, "Angle");
  rf<StateVarNode> givenSpeed = goalVar(d_goal, "Speed");

  double speed;
  if (!angle && givenSpeed) {
    speed = midpoint(*givenSpeed);
  } else {
    // Without an angle the target is the present angle, so diff is 0 and the joint holds.
    double target = angle ? midpoint(*angle) : joint->getAngle();
    rf<StateVarNode> maxVar = goalVar(d_goal, "MaxSpeed");
    double maxSpeed = maxVar ? midpoint(*maxVar) : 0;
    double diff = target - joint->getAngle();
    // For a diff of 0.5, MaxSpeed 0.1 gives 0.1 and 0 gives 0.5; about -0.0349 (2 degrees) is a
    // gain of 2 and gives 1.0.
    if (maxSpeed > 0)
      speed = std::max(-maxSpeed, std::min(maxSpeed, diff));
    else if (maxSpeed < 0)
      speed = diff * std::fabs(maxSpeed * 180 / M_PI);
    else // 0 or not a number
      speed = diff;
  }
  // Equal bounds, so the midpoint MoveJoint takes is this speed.
  conjunct->addVar("Speed", speed, speed);
  conjunct->addVar("Joint", d_joint, d_joint);
  return goal;
}

rf<StateNode> MoveJointTo::getCurrentState() {
  return rf<StateNode>();
}

ConfidenceInterval MoveJointTo::getCapability(rf<StateNode>, rf<StateNode>) {
  // The sum 0.7 passes the 0.5 threshold, but the value 0.5 ranks below a sibling rated 1.0.
  return ConfidenceInterval(0.5, 0.2);
}

} // namespace nalt
