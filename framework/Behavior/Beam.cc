#include "Behavior/Beam.hh"

#include "AgentModel/AgentModel.hh"
#include "Event/Event.hh"
#include "Localizer/Localizer.hh"
#include "NaltException/NaltException.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace nalt {

Beam::Beam(std::string const& id, std::string const&) : PrimitiveBehavior("Beam", id) {}

rf<StateNode> Beam::getCurrentState() {
  return rf<StateNode>();
}

bool Beam::goalPosition(rf<StateNode> const& goal, Eigen::Vector3d& position) {
  if (!goal)
    return false;
  // The variables X, Y and Z, found in one search.
  try {
    position = goal->getVector("");
  } catch (std::runtime_error const&) {
    return false;
  }
  // The server would get the text "nan" or "inf" as a coordinate.
  return position.allFinite();
}

Eigen::Vector3d Beam::whereTheServerPutsIt(Eigen::Vector3d const& position) {
  WorldModel const& world = SWorldModel::getInstance();
  double halfLength = world.getFieldLength() / 2;
  double halfWidth = world.getFieldWidth() / 2;
  // min/max rather than std::clamp: defined whatever the configured sizes are.
  return Eigen::Vector3d(std::min(0.0, std::max(-halfLength, position.x())),
                         std::min(halfWidth, std::max(-halfWidth, position.y())), position.z());
}

ConfidenceInterval Beam::getCapability(rf<StateNode>, rf<StateNode> goal) {
  Eigen::Vector3d position;
  return goalPosition(goal, position) ? ConfidenceInterval(1.0, 0.0) : ConfidenceInterval(-1.0, 0.0);
}

bool Beam::run() {
  Localizer& localizer = Singleton<Localizer>::getInstance();
  Eigen::Vector3d position;
  if (!goalPosition(d_goal, position))
    return false;
  // The localiser must believe where the server will really put the player.
  position = whereTheServerPutsIt(position);
  int message = SWorldModel::getInstance().getNumMessages();
  // Run again in the same cycle (after a reset withdrew the command), it sends the command again.
  bool held = position == d_beamed && message - d_lastRun == 1 && message - d_beamedAt < s_rebeamMessages;
  d_lastRun = message;
  if (held)
    return true;
  d_beamed = position;
  d_beamedAt = message;
  localizer.onBeam(new BeamEvent(position));
  issue(new BeamAction(position));
  return true;
}

BeamTo::BeamTo(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("BeamTo", id, behaviorTreeId) {
  buildStepTree({2});
  std::string unum = std::to_string(SAgentModel::getInstance().getUnum());
  d_kickOffPosition = readPosition(true, unum);
  d_otherPosition = readPosition(false, unum);
  // The positions never change: one goal each serves every cycle (nobody changes a goal given).
  d_kickOffGoal = new StateNode();
  d_kickOffGoal->addDisjunct()->addConjunct()->addVar("", d_kickOffPosition);
  d_otherGoal = new StateNode();
  d_otherGoal->addDisjunct()->addConjunct()->addVar("", d_otherPosition);
}

Eigen::Vector3d BeamTo::readPosition(bool weGetKickOff, std::string const& unum) const {
  std::string prefix =
      std::string("/where[@wegetkickoff=") + (weGetKickOff ? "1" : "0") + " and @unum=" + unum + "]/@";
  Eigen::Vector3d position;
  char const* names[] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) {
    // No number can be read as NaN, so NaN stands for a missing or unreadable coordinate.
    position[i] = getConfParam<double>(prefix + names[i], std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(position[i])) {
      NaltException* e = new NaltException("BeamTo behavior '" + d_id + "' in behavior tree '" +
                                           d_behaviorTreeId + "' has no beam position for player " + unum +
                                           " when wegetkickoff=" + (weGetKickOff ? "1" : "0"));
      *e << "(missing or not a number: param" << prefix << names[i] << ")\n";
      throw e;
    }
  }
  return position;
}

rf<StateNode> BeamTo::generateGoal(unsigned, unsigned) {
  return SWorldModel::getInstance().weGetKickOff() ? d_kickOffGoal : d_otherGoal;
}

namespace {

/// The game stands still: a beam is allowed (the server takes beams in these modes only).
bool beamAllowed(Types::PlayMode mode) {
  return mode == Types::BEFORE_KICKOFF || mode == Types::GOAL_US || mode == Types::GOAL_THEM;
}

} // namespace

ConfidenceInterval BeamTo::getCapability(rf<StateNode>, rf<StateNode>) {
  if (beamAllowed(SWorldModel::getInstance().getPlayMode()))
    return ConfidenceInterval(1.0, 0.0);
  return capable(false);
}

void BeamTo::update() {
  Behavior::update();
  Types::PlayMode mode = SWorldModel::getInstance().getPlayMode();
  d_committed = mode == Types::UNKNOWN_PLAYMODE || beamAllowed(mode);
}

} // namespace nalt
