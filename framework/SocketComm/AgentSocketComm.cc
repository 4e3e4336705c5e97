#include "SocketComm/AgentSocketComm.hh"

namespace nalt {

void AgentSocketComm::init(unsigned unum, std::string const& team) {
  queue(makeInitMessage(unum, team));
}

void AgentSocketComm::beam(Eigen::Vector3d const& pos) {
  queue(makeBeamMessage(pos));
}

void AgentSocketComm::moveHingeJoint(Types::Joint joint, double speed) {
  queue(makeMoveHingeJointMessage(joint, speed));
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
  queue(makeSayMessage(text));
}

void AgentSocketComm::syn() {
  queue(makeSynMessage());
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
