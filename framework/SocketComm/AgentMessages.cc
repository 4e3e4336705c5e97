/*
 * Builds the predicate trees for the agent's messages and checks words meant to go into them. The
 * composers only build and return; queuing is done elsewhere in the class. Joint messages look up
 * the effector name in the AgentModel, so that singleton must be initialized first. The composers
 * do not call checkWord or checkRobotModel, so text from outside must pass those beforehand.
 */
#include "SocketComm/AgentSocketComm.hh"

#include "AgentModel/AgentModel.hh"

#include <cstddef>
#include <initializer_list>
#include <sstream>
#include <stdexcept>

namespace nalt {

namespace {

rf<Predicate> namedList(std::string const& name) {
  return new Predicate(name, Predicate::NAMED_LIST);
}

rf<Predicate> leaf(std::string const& text) {
  return new Predicate(text, Predicate::LEAF);
}

/// " (E v...)": joint messages are wrapped in an anonymous list, which writes the leading blank.
rf<Predicate> jointMessage(Types::Joint joint, std::initializer_list<double> values) {
  // An unknown joint throws here, before any part of the message is built.
  rf<Predicate> effector = namedList(AgentSocketComm::jointRecord(joint)->d_effector);
  for (double value : values)
    effector->pushLeaf(value);
  rf<Predicate> message = new Predicate("", Predicate::ANONYMOUS_LIST);
  // moveHingeJoint finds the effector as child 0 of the message and the speed as child 0 of that,
  // so this nesting must stay.
  message->push(effector);
  return message;
}

} // namespace

rf<Joint> AgentSocketComm::jointRecord(Types::Joint joint) {
  AgentModel& model = SAgentModel::getInstance();
  // Checked before the model is asked, so getJoint sees only valid indices.
  if (joint < 0 || joint >= Types::NJOINTS)
    throw std::runtime_error("(AgentSocketComm) Joint index " + std::to_string(joint) +
                             " is not one of the body's " + std::to_string(Types::NJOINTS) + " joints");
  rf<Joint> record = model.getJoint(joint);
  if (!record)
    throw std::runtime_error("(AgentSocketComm) The body has no joint " + Types::nameOf(joint));
  return record;
}

void AgentSocketComm::checkWord(std::string const& what, std::string const& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // With a signed char, bytes above 0x7f would be negative and count as control characters;
    // unsigned, they pass.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c <= ' ' || c == 0x7f || c == '(' || c == ')' || c == '"' || c == '\'') {
      std::ostringstream message;
      message << "(AgentSocketComm) The " << what << " may not hold a blank, parenthesis, quote or control "
              << "character, but holds character code " << unsigned(c) << " at position " << i;
      throw std::runtime_error(message.str());
    }
  }
  if (text.empty())
    throw std::runtime_error("(AgentSocketComm) The " + what + " is empty");
}

void AgentSocketComm::checkRobotModel(std::string const& rsg) {
  std::size_t blank = rsg.find(' ');
  // Without a blank, substr takes the whole string and the check ends after this word.
  checkWord("robot model", rsg.substr(0, blank));
  if (blank == std::string::npos)
    return;
  std::string type = rsg.substr(blank + 1);
  // One to four digits: "model 12" passes, while two blanks leave " 12", which fails on its
  // leading blank.
  if (type.empty() || type.size() > 4 || type.find_first_not_of("0123456789") != std::string::npos)
    throw std::runtime_error("(AgentSocketComm) The robot model \"" + rsg.substr(0, blank) +
                             "\" is to be followed by one blank and the robot type, a whole number");
}

rf<Predicate> AgentSocketComm::makeInitMessage(unsigned unum, std::string const& team) {
  rf<Predicate> message = namedList("init");
  // push hands back the child just added, so the number lands inside the unum list, not beside it.
  message->push(namedList("unum"))->pushLeaf(unum);
  message->push(namedList("teamname"))->push(leaf(team));
  return message;
}

rf<Predicate> AgentSocketComm::makeBeamMessage(Eigen::Vector3d const& pos) {
  rf<Predicate> message = namedList("beam");
  for (int i = 0; i < 3; ++i)
    message->pushLeaf(pos(i));
  return message;
}

rf<Predicate> AgentSocketComm::makeMoveHingeJointMessage(Types::Joint joint, double speed) {
  // A speed of 0.1 radians per cycle goes out as 0.1 / 0.02 = 5 radians per second.
  return jointMessage(joint, {wireSpeed(speed)});
}

rf<Predicate> AgentSocketComm::makeMoveUniversalJointMessage(Types::Joint joint, double speed1,
                                                             double speed2) {
  return jointMessage(joint, {wireSpeed(speed1), wireSpeed(speed2)});
}

rf<Predicate> AgentSocketComm::makeMoveTorqueJointMessage(Types::Joint joint, double value) {
  return jointMessage(joint, {value});
}

// Passes the value on unconverted; the hinge and universal composers apply wireSpeed themselves,
// so converting here would scale it twice.
rf<Predicate> AgentSocketComm::makeMoveJointMessage(Types::Joint joint, double value) {
  rf<Joint> record = jointRecord(joint);
  switch (record->d_type) {
  case Types::HINGE_JOINT:
    return makeMoveHingeJointMessage(joint, value);
  case Types::TORQUE_JOINT:
    return makeMoveTorqueJointMessage(joint, value);
  case Types::UNIVERSAL_JOINT:
    // The other axis is sent speed 0: index 0 with value 0.1 gives " (E 5 0)". To drive both axes
    // in one message, use makeMoveUniversalJointMessage.
    return record->d_ujIndex == 0 ? makeMoveUniversalJointMessage(joint, value, 0)
                                  : makeMoveUniversalJointMessage(joint, 0, value);
  default:
    throw std::runtime_error("(AgentSocketComm) Joint " + Types::nameOf(joint) + " has no known kind");
  }
}

rf<Predicate> AgentSocketComm::makeSayMessage(std::string const& text) {
  rf<Predicate> message = namedList("say");
  // say rewrites child 0 of a kept message, so the text must stay the first child.
  message->push(leaf(text));
  return message;
}

rf<Predicate> AgentSocketComm::makeSynMessage() {
  return namedList("syn");
}

rf<Predicate> AgentSocketComm::makeSceneMessage(std::string const& rsg) {
  rf<Predicate> message = namedList("scene");
  // A robot type stays in the same leaf: "model 12" gives (scene rsg/agent/model 12).
  message->push(leaf("rsg/agent/" + rsg));
  return message;
}

} // namespace nalt
