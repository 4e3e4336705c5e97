#include "Cerebellum/Cerebellum.hh"

#include "AgentModel/AgentModel.hh"
#include "SocketComm/AgentSocketComm.hh"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <typeinfo>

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

/// The body's joint records by index (the body holds them through the cycle); a universal joint
/// must leave room for its second axis.
std::array<Joint*, Types::NJOINTS> jointRecords(AgentModel const& model) {
  std::array<Joint*, Types::NJOINTS> records;
  for (int i = 0; i < Types::NJOINTS; ++i) {
    records[i] = model.jointRecord(static_cast<Types::Joint>(i));
    if (records[i] && records[i]->d_type == Types::UNIVERSAL_JOINT && i + 1 >= Types::NJOINTS)
      throw std::runtime_error("(Cerebellum) Universal joint " + records[i]->d_name +
                               " is the last joint: there is no joint index for its second axis");
  }
  return records;
}

/// The action as its class when it is one: the exact class is told at once (nearly every action
/// is one of these classes), a derived one needs the full search.
template <class Kind>
Kind* actionAs(rf<Action> const& action) {
  Action& object = *action;
  if (typeid(object) == typeid(Kind))
    return static_cast<Kind*>(&object);
  return dynamic_cast<Kind*>(&object);
}

} // namespace

double Cerebellum::sentSpeed(double speed) {
  if (!std::isfinite(speed))
    return 0;
  return std::clamp(speed, -s_maxJointSpeed, s_maxJointSpeed);
}

Cerebellum::Cerebellum() {
  d_lastSentSpeed.fill(s_unsent);
}

void Cerebellum::addAction(rf<Action> action) {
  d_actions.push_back(action);
}

void Cerebellum::outputCommands(AgentSocketComm& comm) {
  // Taken out first, so that an action that cannot be sent does not come back every cycle.
  d_taken.clear();
  d_taken.swap(d_actions);
  d_beams.clear();
  d_sayText.clear();
  try {
    collect(comm);
  } catch (...) {
    d_taken.clear();
    throw;
  }
  d_taken.clear();
}

void Cerebellum::collect(AgentSocketComm& comm) {
  std::array<Joint*, Types::NJOINTS> records = jointRecords(SAgentModel::getInstance());
  JointTotals totals;
  for (rf<Action> const& action : d_taken) {
    switch (action->getKind()) {
    case Action::BEAM:
      if (auto* beam = actionAs<BeamAction>(action))
        d_beams.push_back(beam->d_position);
      break;
    case Action::SAY:
      if (auto* say = actionAs<SayAction>(action))
        d_sayText += say->d_text;
      break;
    case Action::MOVE_JOINT:
      if (auto* move = actionAs<MoveJointAction>(action))
        totals.add(move->d_joint, move->d_speed);
      break;
    default:
      break;
    }
  }

  // Everything is checked by now: queue the whole cycle or nothing.
  for (Eigen::Vector3d const& position : d_beams)
    comm.beam(position);
  for (int i = 0; i < Types::NJOINTS; ++i) {
    if (!records[i])
      continue;
    auto joint = static_cast<Types::Joint>(i);
    switch (records[i]->d_type) {
    case Types::HINGE_JOINT: {
      double speed = sentSpeed(totals.speed[i]);
      if (totals.named[i])
        records[i]->d_speed = speed;
      if (speed != d_lastSentSpeed[i]) {
        comm.moveHingeJoint(joint, speed);
        d_lastSentSpeed[i] = speed;
      }
      break;
    }
    case Types::TORQUE_JOINT:
      comm.moveTorqueJoint(joint, totals.speed[i]);
      break;
    case Types::UNIVERSAL_JOINT: {
      // The next index is the second axis; its total went out here.
      double first = sentSpeed(totals.speed[i]);
      double second = sentSpeed(totals.speed[i + 1]);
      if (totals.named[i])
        records[i]->d_speed = first;
      if (totals.named[i + 1] && records[i + 1])
        records[i + 1]->d_speed = second;
      comm.moveUniversalJoint(joint, first, second);
      ++i;
      break;
    }
    default:
      break;
    }
  }
  if (!d_sayText.empty())
    comm.say(d_sayText);
}

} // namespace nalt
