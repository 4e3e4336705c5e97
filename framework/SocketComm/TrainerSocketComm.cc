/*
 * Builds monitor commands as small predicate trees and queues them until the inherited send()
 * packs the whole queue, oldest first, into one frame. The static make functions assemble a
 * command from named lists and text leaves without touching a connection, and the member functions
 * pass the result to queue(). Connecting is separate from queuing: connect() leaves the queue
 * alone, so commands queued before it are still there for the next send().
 */
#include "SocketComm/TrainerSocketComm.hh"

#include <cassert>
#include <charconv>
#include <stdexcept>
#include <sys/socket.h>

namespace nalt {

// Shared by all instances and read at each connect(), so a change affects only later connections.
int TrainerSocketComm::port = 3200;

namespace {

rf<Predicate> namedList(char const* name) {
  return new Predicate(name, Predicate::NAMED_LIST);
}

/// The number as a stream writes a double by default (%g: six significant digits, no trailing
/// zeros), in room for any value.
rf<Predicate> numberLeaf(double value) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  assert(result.ec == std::errc());
  // to_chars writes no terminating zero, so the text has to be taken as the range that ends at
  // result.ptr.
  return new Predicate(std::string(text, result.ptr), Predicate::LEAF);
}

/// (name X Y Z)
rf<Predicate> vectorList(char const* name, Eigen::Vector3d const& v) {
  rf<Predicate> list = namedList(name);
  for (int i = 0; i < 3; ++i)
    list->push(numberLeaf(v(i)));
  return list;
}

// Pairs a mode with the exact spelling sent for it. The spellings follow no single pattern
// (KickOff_Left but free_kick_left), so they cannot be derived from Types::nameOf().
struct MonitorPlayMode {
  Types::PlayMode mode;
  char const* name;
};

/// The side-based modes the monitor port sets by name.
MonitorPlayMode const monitorPlayModes[] = {
    {Types::BEFORE_KICKOFF, "BeforeKickOff"},
    {Types::KICKOFF_LEFT, "KickOff_Left"},
    {Types::KICKOFF_RIGHT, "KickOff_Right"},
    {Types::PLAY_ON, "PlayOn"},
    {Types::FREEKICK_LEFT, "free_kick_left"},
    {Types::FREEKICK_RIGHT, "free_kick_right"},
    {Types::GOAL_LEFT, "Goal_Left"},
    {Types::GOAL_RIGHT, "Goal_Right"},
    {Types::GOAL_KICK_LEFT, "goal_kick_left"},
    {Types::GOAL_KICK_RIGHT, "goal_kick_right"},
    {Types::CORNER_KICK_LEFT, "corner_kick_left"},
    {Types::CORNER_KICK_RIGHT, "corner_kick_right"},
    {Types::KICKIN_LEFT, "KickIn_Left"},
    {Types::KICKIN_RIGHT, "KickIn_Right"},
    {Types::GAME_OVER, "GameOver"},
};

} // namespace

char const* TrainerSocketComm::playModeName(Types::PlayMode mode) {
  // The search goes by value, so the order of the rows is free. Us and them modes match no row: a
  // caller holding KICKOFF_US has to turn it back into KICKOFF_LEFT or KICKOFF_RIGHT first.
  for (MonitorPlayMode const& entry : monitorPlayModes)
    if (entry.mode == mode)
      return entry.name;
  return "";
}

rf<Predicate> TrainerSocketComm::makeSetPlayModeMessage(Types::PlayMode mode) {
  rf<Predicate> command = namedList("playMode");
  command->push(new Predicate(playModeName(mode), Predicate::LEAF));
  return command;
}

rf<Predicate> TrainerSocketComm::makeSetBallPosVelMessage(Eigen::Vector3d const& pos,
                                                          Eigen::Vector3d const& vel) {
  rf<Predicate> command = namedList("ball");
  command->push(vectorList("pos", pos));
  command->push(vectorList("vel", vel));
  return command;
}

rf<Predicate> TrainerSocketComm::makeSetBallPosMessage(Eigen::Vector3d const& pos) {
  rf<Predicate> command = namedList("ball");
  command->push(vectorList("pos", pos));
  return command;
}

rf<Predicate> TrainerSocketComm::makeSetBallVelMessage(Eigen::Vector3d const& vel) {
  rf<Predicate> command = namedList("ball");
  command->push(vectorList("vel", vel));
  return command;
}

// The side is fixed: Left is sent whichever team the agent plays for.
rf<Predicate> TrainerSocketComm::makeKickOffMessage() {
  rf<Predicate> command = namedList("kickOff");
  command->push(new Predicate("Left", Predicate::LEAF));
  return command;
}

rf<Predicate> TrainerSocketComm::makeInitMessage() {
  return namedList("init");
}

rf<Predicate> TrainerSocketComm::makeSetTimeMessage(double time) {
  rf<Predicate> command = namedList("time");
  command->push(numberLeaf(time));
  return command;
}

void TrainerSocketComm::setPlayMode(Types::PlayMode mode) {
  queue(makeSetPlayModeMessage(mode));
}

void TrainerSocketComm::setBallPosVel(Eigen::Vector3d const& pos, Eigen::Vector3d const& vel) {
  queue(makeSetBallPosVelMessage(pos, vel));
}

void TrainerSocketComm::setBallPos(Eigen::Vector3d const& pos) {
  queue(makeSetBallPosMessage(pos));
}

void TrainerSocketComm::setBallVel(Eigen::Vector3d const& vel) {
  queue(makeSetBallVelMessage(vel));
}

void TrainerSocketComm::kickOff() {
  queue(makeKickOffMessage());
}

void TrainerSocketComm::init() {
  queue(makeInitMessage());
}

void TrainerSocketComm::setTime(double time) {
  queue(makeSetTimeMessage(time));
}

void TrainerSocketComm::connect(std::string const& host) {
  // Tested before anything is replaced, so a bad port such as 0 or 70000 leaves the current socket
  // and address as they were.
  if (port < 1 || port > 65535)
    throw std::runtime_error("(TrainerSocketComm::connect) The monitor port " + std::to_string(port) +
                             " is not a TCP port");
  setSocket(wexo::Socket(AF_INET, SOCK_STREAM, 0));
  setAddress(wexo::SocketAddress(AF_INET, port, host));
  getSocket().connect(getAddress());
  if (getSocket().getHandle() == -1)
    throw std::runtime_error("error connecting to server");
  initConnection();
  // This has to follow the connection: parseInput() skips the shutdown when there is no
  // descriptor, and the system refuses it on a TCP socket that is not connected.
  parseInput(false);
}

} // namespace nalt
