#include "SocketComm/AgentSocketComm.hh"

namespace nalt {

void AgentSocketComm::init(unsigned unum, std::string const& team) {
  queue(makeInitMessage(unum, team));
}

void AgentSocketComm::beam(Eigen::Vector3d const& pos) {
  queue(makeBeamMessage(pos));
}

void AgentSocketComm::moveHingeJoint(Types::Joint joint, double speed) {
  std::string const& effector = jointRecord(joint)->d_effector;
  HingeMessage& kept = d_hingeMessages[joint];
  // Only this record holds it, and the body still names the same effector: it can be rewritten.
  if (kept.message && kept.message->getRefCount() == 1 && kept.effector->getName() == effector) {
    kept.speed->setNumber(wireSpeed(speed));
  } else {
    kept.message = makeMoveHingeJointMessage(joint, speed);
    kept.effector = kept.message->getChildPredicate(0).get();
    kept.speed = kept.effector->getChildPredicate(0).get();
  }
  queue(kept.message);
}

void AgentSocketComm::moveUniversalJoint(Types::Joint joint, double speed1, double speed2) {
  queue(makeMoveUniversalJointMessage(joint, speed1, speed2));
}

void AgentSocketComm::moveTorqueJoint(Types::Joint joint, double value) {
  queue(makeMoveTorqueJointMessage(joint, value));
}

void AgentSocketComm::moveJoint(Types::Joint joint, double value) {
  queue(makeMoveJointMessage(joint, value));
}

void AgentSocketComm::say(std::string const& text) {
  // The last say message, rewritten once no queue holds it any more (a player says something
  // every few cycles).
  static rf<Predicate> s_kept;
  if (s_kept && s_kept->getRefCount() == 1)
    s_kept->getChildPredicate(0)->setName(text);
  else
    s_kept = makeSayMessage(text);
  queue(s_kept);
}

void AgentSocketComm::syn() {
  if (!d_synMessage)
    d_synMessage = makeSynMessage();
  queue(d_synMessage);
}

void AgentSocketComm::scene(std::string const& rsg) {
  queue(makeSceneMessage(rsg));
}

void AgentSocketComm::update() {
  syn();
  send();
  receive();
}

} // namespace nalt
