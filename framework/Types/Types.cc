/*
 * Turns enum values into text and back, and classifies objects by comparing them with ranges of
 * the Object enum. Names come from one table per enum, indexed by the value itself, and the
 * reverse lookup runs nameOf() over candidate values, so both directions use the same tables.
 * Team-mate answers depend on the player count held by the WorldModel singleton and can change
 * with it, whereas opponents take up a fixed eleven slots.
 */
#include "Types/Types.hh"

#include "AgentModel/AgentModel.hh"
#include "Singleton/Singleton.hh"
#include "WorldModel/WorldModel.hh"

#include <iostream>

namespace nalt {

namespace {

char const* const unnamed = "???";

char const* const playModeNames[] = {nullptr,          "BEFORE_KICKOFF",   "KICKOFF_LEFT",
                                     "KICKOFF_RIGHT",  "KICKOFF_US",       "KICKOFF_THEM",
                                     "PLAY_ON",        "FREEKICK_LEFT",    "FREEKICK_RIGHT",
                                     "FREEKICK_US",    "FREEKICK_THEM",    "GOAL_LEFT",
                                     "GOAL_RIGHT",     "GOAL_US",          "GOAL_THEM",
                                     "GOAL_KICK_LEFT", "GOAL_KICK_RIGHT",  "GOAL_KICK_US",
                                     "GOAL_KICK_THEM", "CORNER_KICK_LEFT", "CORNER_KICK_RIGHT",
                                     "CORNER_KICK_US", "CORNER_KICK_THEM", "KICKIN_LEFT",
                                     "KICKIN_RIGHT",   "KICKIN_US",        "KICKIN_THEM",
                                     "GAME_OVER"};

char const* const sideNames[] = {"LEFT", "RIGHT"};

char const* const jointNames[] = {"HEAD1", "HEAD2", "LLEG1", "LLEG2", "LLEG3", "LLEG4", "LLEG5",  "LLEG6",
                                  "RLEG1", "RLEG2", "RLEG3", "RLEG4", "RLEG5", "RLEG6", "LARM1",  "LARM2",
                                  "LARM3", "LARM4", "RARM1", "RARM2", "RARM3", "RARM4", "NJOINTS"};

// JointType starts at 1; the null fills index 0 and so keeps HINGE_JOINT at 2.
char const* const jointTypeNames[] = {nullptr, "UNIVERSAL_JOINT", "HINGE_JOINT", "TORQUE_JOINT", "JOINTTYPE"};

// The null at 31 holds the place of CENTERCIRCLE; without it NOBJECTS would slip from 32 to 31.
char const* const objectNames[] = {
    "BALL",       "TEAMMATE1",  "TEAMMATE2", "TEAMMATE3",  "TEAMMATE4",  "TEAMMATE5", "TEAMMATE6",
    "TEAMMATE7",  "TEAMMATE8",  "TEAMMATE9", "TEAMMATE10", "TEAMMATE11", "OPPONENT1", "OPPONENT2",
    "OPPONENT3",  "OPPONENT4",  "OPPONENT5", "OPPONENT6",  "OPPONENT7",  "OPPONENT8", "OPPONENT9",
    "OPPONENT10", "OPPONENT11", "FLAG1US",   "FLAG2US",    "FLAG1THEM",  "FLAG2THEM", "GOAL1US",
    "GOAL2US",    "GOAL1THEM",  "GOAL2THEM", nullptr,      "NOBJECTS"};

char const* const bodyPartNames[] = {
    "HEAD",      "NECK",      "TORSO",     "LOWERTORSO", "LSHOULDER", "LUPPERARM", "LELBOW", "LLOWERARM",
    "LHAND1",    "LHAND2",    "RSHOULDER", "RUPPERARM",  "RELBOW",    "RLOWERARM", "RHAND1", "RHAND2",
    "LHIP1",     "LHIP2",     "LUPPERLEG", "LLOWERLEG",  "LANKLE",    "LFOOT",     "RHIP1",  "RHIP2",
    "RUPPERLEG", "RLOWERLEG", "RANKLE",    "RFOOT",      "NBODYPARTS"};

// N is deduced from the array, so the bound follows the table's length. Nulls are caught as well,
// because building a std::string from a null pointer is undefined.
template <size_t N>
std::string lookUp(char const* const (&names)[N], int value) {
  if (value < 0 || static_cast<size_t>(value) >= N || !names[value])
    return unnamed;
  return names[value];
}

int numberOfPlayers() {
  return Singleton<WorldModel>::getInstance().getNumberOfPlayers();
}

} // namespace

std::string Types::nameOf(PlayMode value) {
  return lookUp(playModeNames, value);
}
std::string Types::nameOf(Side value) {
  return lookUp(sideNames, value);
}
std::string Types::nameOf(Joint value) {
  return lookUp(jointNames, value);
}
std::string Types::nameOf(JointType value) {
  return lookUp(jointTypeNames, value);
}
std::string Types::nameOf(Object value) {
  return lookUp(objectNames, value);
}
std::string Types::nameOf(BodyPart value) {
  return lookUp(bodyPartNames, value);
}

Types::PlayMode Types::objectEnumFor(std::string const& name, PlayMode defaultValue) {
  for (int i = 0; i < 32; ++i)
    if (nameOf(static_cast<PlayMode>(i)) == name)
      return static_cast<PlayMode>(i);
  return defaultValue;
}

Types::Object Types::objectEnumFor(std::string const& name, Object defaultValue) {
  for (int i = 0; i < 32; ++i)
    if (nameOf(static_cast<Object>(i)) == name)
      return static_cast<Object>(i);
  return defaultValue;
}

// With 6 players, values 1 to 6 are players and the unused slots 7 to 11 are not, while 12 to 22
// are players whatever the count.
bool Types::isPlayer(Object o) {
  if (o <= 0)
    return false;
  if (o <= numberOfPlayers())
    return true;
  if (o <= TEAMMATE11)
    return false;
  return o <= OPPONENT11;
}

bool Types::isTeamMate(Object o) {
  return o > 0 && o <= numberOfPlayers();
}

bool Types::isOpponent(Object o) {
  return o >= OPPONENT1 && o <= OPPONENT11;
}

bool Types::isFlag(Object o) {
  return o >= FLAG1US && o <= FLAG2THEM;
}

int Types::unumFor(Object o) {
  // OPPONENT3 is 14 and gives 14 - 11 = 3; a team mate's value already is its number. The ball,
  // flags, goals and unused team-mate slots end at -1.
  if (isOpponent(o))
    return o - TEAMMATE11;
  if (isTeamMate(o))
    return o;
  return -1;
}

bool Types::isKeeper(Object o) {
  // Holds for number 1 of either team, not just for our own.
  return unumFor(o) == 1;
}

bool Types::isMe(Object o) {
  // While the agent's own number is out of range, the lookup logs an error and yields NOBJECTS, so
  // no player compares equal.
  return o == getTeamMateWithUnum(Singleton<AgentModel>::getInstance().getUnum());
}

Types::Object Types::getTeamMateWithUnum(unsigned unum) {
  if (unum != 0 && unum <= static_cast<unsigned>(numberOfPlayers()))
    return static_cast<Object>(unum);
  std::cerr << "(Types::getTeamMateWithUnum) Invalid unum: " << unum << std::endl;
  return NOBJECTS;
}

Types::Object Types::getOpponentWithUnum(unsigned unum) {
  if (unum >= 1 && unum <= 11)
    return static_cast<Object>(unum + TEAMMATE11);
  std::cerr << "(Types::getOpponentWithUnum) Invalid unum: " << unum << std::endl;
  return NOBJECTS;
}

int Types::getMaxPlayer() {
  return numberOfPlayers();
}

} // namespace nalt
