#include "Behavior/JointTrajectories/JointTrajectories.hh"

#include "Conf/Conf.hh"
#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Shape/Round.hh"
#include "StepTime/StepTime.hh"
#include "Util/Util.hh"

#include <cmath>
#include <stdexcept>

namespace vorn {

JointTrajectories::JointTrajectories(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("JointTrajectories", id, behaviorTreeId), d_endTime(-1) {
  d_angles.fill(0);
  d_gains.fill(0.2);
  buildStepTree({s_joints});

  nalt::Conf& conf = nalt::SConf::getInstance();
  // A body whose motion differs has it at the top of its configuration under this behaviour's id:
  // the trees stay the same for every body.
  std::string const own = Util::ownMotion(d_id);
  bool symmetric;
  nalt::XMLNodeSet nodes;
  if (!own.empty()) {
    nalt::XMLNodeSet flag = conf.selectXPath(own + "/symmetric");
    symmetric = !flag.empty() && nalt::Conf::readValue<int>(flag.front().getContent(), 0) != 0;
    nodes = conf.selectXPath(own + "/trajectories");
    if (nodes.empty())
      throw std::runtime_error("JointTrajectories: the motion '" + d_id + "' has no \"trajectories\"");
  } else {
    symmetric = getConfParam<int>("/symmetric", 0) != 0;
    nodes = conf.getParams(d_behaviorTreeId, d_id, "/trajectories");
    if (nodes.empty())
      throw std::runtime_error("JointTrajectories: behavior '" + d_id + "' in behavior tree '" +
                               d_behaviorTreeId + "' has no \"/trajectories\" parameter");
  }
  parse(nodes.front().getContent(), symmetric, d_trajectories, d_endTime);

  d_goals.reserve(s_joints);
  for (unsigned joint = 0; joint < s_joints; ++joint)
    d_goals.emplace_back(SlotGoal({"Angle", "Gain"}));
}

JointTrajectories::~JointTrajectories() = default;

void JointTrajectories::preGenerateGoal(unsigned) {
  double t = secondsInStep(*this);
  if (d_endTime > 0) {
    t = std::fmod(t, d_endTime);
    nalt::Debugger& debugger = nalt::SDebugger::getInstance();
    if (debugger.isEnabled() && debugger.isVerbose()) {
      Eigen::Vector3d me = nalt::Singleton<nalt::Localizer>::getInstance().getMe()->getPositionGlobal();
      debugger.draw(new nalt::ProgressCircle(me, 0.3, t / d_endTime, Eigen::Vector4d(0, 1, 1, 1),
                                             "JointTrajectories.Progress"));
    }
  }
  for (unsigned joint = 0; joint < s_joints; ++joint)
    interpolate(joint, t);
}

void JointTrajectories::interpolate(unsigned joint, double t) {
  std::vector<KeyPoint> const& points = d_trajectories[joint];
  double angle;
  if (points.empty()) {
    angle = 0;
    d_gains[joint] = 0.1;
  } else if (points.size() == 1) {
    angle = points[0].angle;
    d_gains[joint] = points[0].gain;
  } else {
    // The segment ending at the first key point (from the second on) not earlier than t; before
    // the first point that is the first segment, extended backwards.
    std::size_t k = 1;
    while (k < points.size() && points[k].time < t)
      ++k;
    if (k < points.size()) {
      KeyPoint const& from = points[k - 1];
      KeyPoint const& to = points[k];
      double span = to.time - from.time;
      angle = span == 0 ? from.angle : from.angle + (t - from.time) / span * (to.angle - from.angle);
      d_gains[joint] = from.gain;
    } else {
      angle = points.back().angle;
      d_gains[joint] = points.back().gain;
    }
  }
  // Extreme key points could overflow the line through them: then the joint keeps its last target.
  if (std::isfinite(angle))
    d_angles[joint] = angle;
}

nalt::rf<nalt::StateNode> JointTrajectories::generateGoal(unsigned step, unsigned slot) {
  if (slot >= s_joints)
    return Behavior::generateGoal(step, slot);
  unsigned source = slot;
  double sign = 1;
  if (d_mirrored) {
    unsigned dual;
    getDualJoint(slot, dual, sign);
    if (dual != s_endTimeEntry)
      source = dual;
  }
  SlotGoal& goal = d_goals[slot];
  goal.set(0, sign * d_angles[source]);
  goal.set(1, d_gains[source]);
  return goal.goal();
}

void JointTrajectories::update() {
  Behavior::update();
  d_committed = d_endTime > secondsInStep(*this);
}

} // namespace vorn
