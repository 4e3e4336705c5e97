#include "Cerebellum/Cerebellum.hh"

#include "AgentModel/AgentModel.hh"
#include "SocketComm/AgentSocketComm.hh"

#include <stdexcept>
#include <string>

namespace nalt {

namespace {

/// A cycle's speeds per joint (radians per cycle); 0 for a joint no action named.
struct JointTotals {
  std::array<double, Types::NJOINTS> speed{};
  std::array<bool, Types::NJOINTS> named{};

  void add(Types::Joint joint, double value) {
    // The joint comes from configuration: a bad one must not index past the totals.
    if (joint < 0 || joint >= Types::NJOINTS)
      throw std::runtime_error("(Cerebellum) A move-joint action names joint " + std::to_string(joint) +
                               ", which is not one of the body's " + std::to_string(Types::NJOINTS) +
                               " joints");
    speed[joint] = named[joint] ? speed[joint] + value : value;
    named[joint] = true;
  }
};

/// The body's joint records by index; a universal joint must leave room for its second axis.
std::array<rf<Joint>, Types::NJOINTS> jointRecords(AgentModel const& model) {
  std::array<rf<Joint>, Types::NJOINTS> records;
  for (int i = 0; i < Types::NJOINTS; ++i) {
    records[i] = model.getJoint(static_cast<Types::Joint>(i));
    if (records[i] && records[i]->d_type == Types::UNIVERSAL_JOINT && i + 1 >= Types::NJOINTS)
      throw std::runtime_error("(Cerebellum) Universal joint " + records[i]->d_name +
                               " is the last joint: there is no joint index for its second axis");
  }
  return records;
}

} // namespace

Cerebellum::Cerebellum() {
  d_lastSentSpeed.fill(s_unsent);
}

void Cerebellum::addAction(rf<Action> action) {
  d_actions.push_back(action);
}

void Cerebellum::outputCommands(AgentSocketComm& comm) {
  // Taken out first, so that an action that cannot be sent does not come back every cycle.
  std::vector<rf<Action>> actions;
  actions.swap(d_actions);

  std::array<rf<Joint>, Types::NJOINTS> records = jointRecords(SAgentModel::getInstance());
  std::vector<Eigen::Vector3d> beams;
  std::string sayText;
  JointTotals totals;
  for (rf<Action> const& action : actions) {
    switch (action->getKind()) {
    case Action::BEAM:
      if (rf<BeamAction> beam = rf_dynamic_cast<BeamAction>(action))
        beams.push_back(beam->d_position);
      break;
    case Action::SAY:
      if (rf<SayAction> say = rf_dynamic_cast<SayAction>(action))
        sayText += say->d_text;
      break;
    case Action::MOVE_JOINT:
      if (rf<MoveJointAction> move = rf_dynamic_cast<MoveJointAction>(action))
        totals.add(move->d_joint, move->d_speed);
      break;
    default:
      break;
    }
  }

  // Everything is checked by now: queue the whole cycle or nothing.
  for (Eigen::Vector3d const& position : beams)
    comm.beam(position);
  for (int i = 0; i < Types::NJOINTS; ++i) {
    if (!records[i])
      continue;
    auto joint = static_cast<Types::Joint>(i);
    double speed = totals.speed[i];
    switch (records[i]->d_type) {
    case Types::HINGE_JOINT:
      // A NaN never equals what was sent, so it goes out again.
      if (!(speed == d_lastSentSpeed[i])) {
        comm.moveHingeJoint(joint, speed);
        d_lastSentSpeed[i] = speed;
      }
      break;
    case Types::TORQUE_JOINT:
      comm.moveTorqueJoint(joint, speed);
      break;
    case Types::UNIVERSAL_JOINT:
      // The next index is the second axis; its total went out here.
      comm.moveUniversalJoint(joint, speed, totals.speed[i + 1]);
      ++i;
      break;
    default:
      break;
    }
  }
  if (!sayText.empty())
    comm.say(sayText);
}

} // namespace nalt
