/*
 * Turns the time spent in the current step into a target angle and gain for each joint. The
 * constructor loads motion 0, and addMotion appends others that play can select. Each cycle
 * preGenerateGoal has to run before the slots are asked: it maps step time to motion time and
 * fills d_angles and d_gains, which generateGoal then only reads, swapping sides when mirrored.
 * The selected motion and hold feed every time calculation, so changing either in the middle of a
 * step shifts the round, the pose and the commitment together.
 */
#include "Behavior/JointTrajectories/JointTrajectories.hh"

#include "Conf/Conf.hh"
#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Shape/Round.hh"
#include "StepTime/StepTime.hh"
#include "Util/Util.hh"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace vorn {

namespace {

/// A hold in seconds: finite and not negative.
double checkedHold(double seconds, char const* name) {
  // Written as a negated comparison so that NaN, which compares false with everything, is rejected
  // along with negative values.
  if (!(seconds >= 0) || !std::isfinite(seconds))
    throw std::runtime_error(std::string("JointTrajectories: \"") + name +
                             "\" must be a number of seconds, 0 or more");
  return seconds;
}

} // namespace

JointTrajectories::JointTrajectories(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("JointTrajectories", id, behaviorTreeId), d_motions(1) {
  // Gives interpolate a finite angle to fall back on if the first one it works out is not finite.
  d_angles.fill(0);
  d_gains.fill(0.2);
  buildStepTree({s_joints});

  // A body whose motion differs has it at the top of its configuration under this behaviour's id:
  // the trees stay the same for every body.
  std::string const own = Util::ownMotion(d_id);
  if (!own.empty()) {
    d_motions[0] = readOwn(d_id, own);
  } else {
    nalt::XMLNodeSet nodes = nalt::SConf::getInstance().getParams(d_behaviorTreeId, d_id, "/trajectories");
    if (nodes.empty())
      throw std::runtime_error("JointTrajectories: behavior '" + d_id + "' in behavior tree '" +
                               d_behaviorTreeId + "' has no \"/trajectories\" parameter");
    parse(nodes.front().getContent(), getConfParam<int>("/symmetric", 0) != 0, d_motions[0].trajectories,
          d_motions[0].endTime);
    d_motions[0].bentHold = checkedHold(getConfParam<double>("/benthold", 0), "benthold");
    d_motions[0].tuckedHold = checkedHold(getConfParam<double>("/tuckedhold", 0), "tuckedhold");
  }

  d_goals.reserve(s_joints);
  for (unsigned joint = 0; joint < s_joints; ++joint)
    d_goals.emplace_back(SlotGoal({"Angle", "Gain"}));
}

JointTrajectories::Motion JointTrajectories::readOwn(std::string const& id, std::string const& path) {
  nalt::Conf& conf = nalt::SConf::getInstance();
  nalt::XMLNodeSet flag = conf.selectXPath(path + "/symmetric");
  bool const symmetric = !flag.empty() && nalt::Conf::readValue<int>(flag.front().getContent(), 0) != 0;
  nalt::XMLNodeSet nodes = conf.selectXPath(path + "/trajectories");
  if (nodes.empty())
    throw std::runtime_error("JointTrajectories: the motion '" + id + "' has no \"trajectories\"");
  Motion motion;
  parse(nodes.front().getContent(), symmetric, motion.trajectories, motion.endTime);
  for (auto [name, hold] :
       {std::pair("benthold", &motion.bentHold), std::pair("tuckedhold", &motion.tuckedHold)})
    *hold = checkedHold(readBeside(path, name, 0), name);
  return motion;
}

double JointTrajectories::readBeside(std::string const& path, char const* child, double def) {
  if (path.empty())
    return def;
  nalt::XMLNodeSet const nodes = nalt::SConf::getInstance().selectXPath(path + "/" + child);
  return nodes.empty() ? def : nalt::Conf::readValue(nodes.front().getContent(), def);
}

double JointTrajectories::besideKeyFrames(char const* child, double def) const {
  std::string const own = Util::ownMotion(d_id);
  return own.empty() ? getConfParam<double>(std::string("/") + child, def) : readBeside(own, child, def);
}

std::string JointTrajectories::motionPath(std::string const& id, std::string const& tree) {
  std::string const own = Util::ownMotion(id);
  // A quote in either name would end the quoted string inside the XPath below, so such names can
  // only find the body's own motion.
  if (!own.empty() || id.find('\'') != std::string::npos || tree.find('\'') != std::string::npos)
    return own;
  std::string const shared =
      "/conf/behavior-tree[@id='" + tree + "']/behaviors/behavior[@id='" + id + "'][1]/param";
  return nalt::SConf::getInstance().selectXPath(shared + "/trajectories").empty() ? "" : shared;
}

// The first motion added gets number 1, so 0 stays free to mean the behaviour's own. Growing
// d_motions may move its elements, which invalidates references obtained earlier from
// getTrajectories.
std::size_t JointTrajectories::addMotion(std::string const& id) {
  std::string const path = motionPath(id, d_behaviorTreeId);
  if (path.empty())
    return 0;
  d_motions.push_back(readOwn(id, path));
  return d_motions.size() - 1;
}

JointTrajectories::~JointTrajectories() = default;

double JointTrajectories::firstHold() const {
  Motion const& motion = d_motions[d_playing];
  return d_hold == Hold::Bent ? motion.bentHold : d_hold == Hold::Tucked ? motion.tuckedHold : 0;
}

// The hold lengthens a repeating round: an end time of 4 s with a 0.5 s hold gives 4.5 s. A value
// of 0 or less passes through unchanged, because adding a hold could make a motion that plays once
// look like a repeating one.
double JointTrajectories::getEndTime() const {
  double const endTime = d_motions[d_playing].endTime;
  return endTime > 0 ? endTime + firstHold() : endTime;
}

// With an end time of 4 s and a hold of 0.5 s, 5.2 s into the step is 0.7 s into the second round
// and so 0.2 s into the key times.
double JointTrajectories::motionTime() const {
  double t = secondsInStep(*this);
  double const endTime = getEndTime();
  if (endTime > 0)
    t = std::fmod(t, endTime);
  // The first pose held, the motion's own time starts after the hold.
  return std::max(0.0, t - firstHold());
}

// With 4 s of keys, a 0.5 s hold and 5.2 s into the step, playFrom(2) moves the step's start by
// 0.7 - 2.5 = -1.8 s. The step is then 7 s old, which is 2.5 s into the round. Negative seconds
// count as 0; in a repeating motion, seconds at or beyond the end time wrap into a later round.
void JointTrajectories::playFrom(double seconds) {
  double const endTime = getEndTime();
  double const intoStep = secondsInStep(*this);
  double const intoRound = endTime > 0 ? std::fmod(intoStep, endTime) : intoStep;
  // The step's start moves so that the round now playing is at `seconds` past the hold.
  d_curStepStart += intoRound - (firstHold() + std::max(0.0, seconds));
}

void JointTrajectories::preGenerateGoal(unsigned) {
  double const endTime = getEndTime();
  if (endTime > 0) {
    nalt::Debugger& debugger = nalt::SDebugger::getInstance();
    if (debugger.isEnabled() && debugger.isVerbose()) {
      Eigen::Vector3d me = nalt::Singleton<nalt::Localizer>::getInstance().getMe()->getPositionGlobal();
      debugger.draw(new nalt::ProgressCircle(me, 0.3, std::fmod(secondsInStep(*this), endTime) / endTime,
                                             Eigen::Vector4d(0, 1, 1, 1), "JointTrajectories.Progress"));
    }
  }
  // All joints are worked out here at one common time, since a mirrored slot reads its dual's
  // entry rather than its own.
  double const t = motionTime();
  for (unsigned joint = 0; joint < s_joints; ++joint)
    interpolate(joint, t);
}

void JointTrajectories::interpolate(unsigned joint, double t) {
  std::vector<KeyPoint> const& points = d_motions[d_playing].trajectories[joint];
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
    // For points at 1 s (0.2 rad) and 2 s (0.4 rad), t = 1.5 gives 0.3 rad, and t = 0 extends the
    // line back to 0 rad. Beyond 2 s the last angle and gain hold.
    while (k < points.size() && points[k].time < t)
      ++k;
    if (k < points.size()) {
      KeyPoint const& from = points[k - 1];
      KeyPoint const& to = points[k];
      double span = to.time - from.time;
      // Only the first two points can give a zero span, when they share a time that t has not
      // passed; later segments start strictly before t. The gain is not blended but stays that of
      // the segment's start.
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
    // A joint without a dual keeps its own entry; the value 22 would index past the end of both
    // arrays.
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
  // The hold counts towards the commitment, and playFrom shifts it too, because it moves the
  // step's start.
  d_committed = getEndTime() > secondsInStep(*this);
}

} // namespace vorn
