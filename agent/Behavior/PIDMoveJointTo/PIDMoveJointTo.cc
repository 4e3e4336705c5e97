#include "Behavior/PIDMoveJointTo/PIDMoveJointTo.hh"

#include "AgentModel/AgentModel.hh"
#include "NaltException/NaltException.hh"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vorn {

namespace {

/// The joint "/joint" names: a whole decimal number from 0 to 21 (blanks around it allowed) that is
/// one of the body's joints.
nalt::Types::Joint configuredJoint(nalt::Behavior const& behavior) {
  std::string where =
      " (behavior '" + behavior.d_id + "' in behavior tree '" + behavior.d_behaviorTreeId + "')";
  nalt::XMLNodeSet nodes =
      nalt::SConf::getInstance().getParams(behavior.d_behaviorTreeId, behavior.d_id, "/joint");
  if (nodes.empty()) {
    nalt::NaltException* e = new nalt::NaltException("PIDMoveJointTo behavior requires a joint parameter");
    *e << where << "\n";
    throw e;
  }
  std::string text = nodes.front().getContent();
  char const* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  long number = std::strtol(begin, &end, 10);
  bool digits = end != begin;
  while (*end && std::isspace(static_cast<unsigned char>(*end)))
    ++end;
  if (!digits || *end || errno == ERANGE || number < 0 || number >= nalt::Types::NJOINTS) {
    nalt::NaltException* e = new nalt::NaltException("PIDMoveJointTo behavior: joint parameter '" + text +
                                                     "' is not a joint number from 0 to 21");
    *e << where << "\n";
    throw e;
  }
  auto joint = static_cast<nalt::Types::Joint>(number);
  if (!nalt::SAgentModel::getInstance().getJoint(joint)) {
    nalt::NaltException* e = new nalt::NaltException("PIDMoveJointTo behavior: joint parameter '" + text +
                                                     "' names no joint of the body");
    *e << where << "\n";
    throw e;
  }
  return joint;
}

} // namespace

PIDMoveJointTo::PIDMoveJointTo(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("PIDMoveJointTo", id, behaviorTreeId), d_gain(getConfParam<double>("/gain", 0.25)),
      d_joint(configuredJoint(*this)), d_out({"Speed", "Joint"}) {
  d_out.set(1, d_joint);
  buildStepTree({1});
}

PIDMoveJointTo::~PIDMoveJointTo() = default;

double PIDMoveJointTo::speed() const {
  if (!d_goal)
    return 0;
  nalt::rf<nalt::StateVarNode> angle = d_goal->findVar("Angle");
  if (!angle) {
    nalt::rf<nalt::StateVarNode> speed = d_goal->findVar("Speed");
    return speed ? speed->getMean() : 0;
  }

  // The body may have been rebuilt without the joint since the behaviour was made: hold it.
  nalt::rf<nalt::Joint> joint = nalt::SAgentModel::getInstance().getJoint(d_joint);
  if (!joint)
    return 0;
  double target = angle->getMean();
  // The limits must not turn a target that is not a number into a limit to run to.
  if (std::isnan(target))
    return 0;
  if (joint->d_min != 0 || joint->d_max != 0)
    target = target < joint->d_min ? joint->d_min : std::min(joint->d_max, target);
  nalt::rf<nalt::StateVarNode> gain = d_goal->findVar("Gain");
  double v = (gain ? gain->getMean() : d_gain) * (target - joint->getAngle());
  if (nalt::rf<nalt::StateVarNode> maxSpeed = d_goal->findVar("MaxSpeed")) {
    double m = maxSpeed->getMean();
    if (m > 0)
      v = std::max(-m, std::min(m, v));
    else if (m < 0)
      v *= std::fabs(m * 180 / M_PI);
  }
  return v;
}

nalt::rf<nalt::StateNode> PIDMoveJointTo::generateGoal(unsigned, unsigned) {
  double v = speed();
  // Nothing that is not a number may reach the server: hold the joint instead.
  d_out.set(0, std::isfinite(v) ? v : 0);
  return d_out.goal();
}

nalt::rf<nalt::StateNode> PIDMoveJointTo::getCurrentState() {
  return nalt::rf<nalt::StateNode>();
}

nalt::ConfidenceInterval PIDMoveJointTo::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  return nalt::ConfidenceInterval(0.5, 0.2);
}

} // namespace vorn
