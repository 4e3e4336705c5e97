/*
 * Holds the vocabulary of the perception decoder and the table its values are read from. The
 * constructor fills an open-addressing table of server names and a map of play-mode names, which
 * the decoding methods consult for each message. Adding or aliasing a name renews the names stamp,
 * so that an identifier remembered under the old stamp is looked up again. Values, times and
 * intervals sit in arrays indexed by identifier; stamp takes the time from d_now, which must
 * therefore be set first.
 */
#include "Cochlea/Cochlea.hh"

#include <atomic>
#include <cassert>
#include <cstdint>

namespace nalt {

namespace {

// A row of the starting vocabulary. addName keeps the identifier a name got first, so a second row
// with the same name would have no effect.
struct NameEntry {
  char const* name;
  Cochlea::InfoID id;
};

// The server's perceptor, field and body-part names. The server's joint perceptor names are added
// by the body model as aliases of these joint names.
NameEntry const perceptorNames[] = {
    {"GS", Cochlea::iGameState},
    {"unum", Cochlea::iUnum},
    {"team", Cochlea::iTeam},
    {"t", Cochlea::iGameTime},
    {"pm", Cochlea::iPlayMode},
    {"time", Cochlea::iTime},
    {"now", Cochlea::iNow},
    {"step", Cochlea::iStep},
    {"See", Cochlea::iVision},
    {"F1L", Cochlea::iVisionFlag1L},
    {"F2L", Cochlea::iVisionFlag2L},
    {"F1R", Cochlea::iVisionFlag1R},
    {"F2R", Cochlea::iVisionFlag2R},
    {"G1L", Cochlea::iVisionGoal1L},
    {"G2L", Cochlea::iVisionGoal2L},
    {"G1R", Cochlea::iVisionGoal1R},
    {"G2R", Cochlea::iVisionGoal2R},
    {"B", Cochlea::iVisionBall},
    {"L", Cochlea::iVisionLine},
    {"mypos", Cochlea::iVisionSelfGT},
    {"ballpos", Cochlea::iVisionBallGT},
    {"UJ", Cochlea::iUJ},
    {"HJ", Cochlea::iHJ},
    {"HJT", Cochlea::iHJT},
    {"n", Cochlea::iName},
    {"ax", Cochlea::iAxis},
    {"rt", Cochlea::iRate},
    {"tq", Cochlea::iTorque},
    {"ax1", Cochlea::iAxis1},
    {"rate1", Cochlea::iRate1},
    {"ax2", Cochlea::iAxis2},
    {"rate2", Cochlea::iRate2},
    {"head1", Cochlea::iHeadJoint1},
    {"head2", Cochlea::iHeadJoint2},
    {"lleg1", Cochlea::iLLegJoint1},
    {"lleg2", Cochlea::iLLegJoint2},
    {"lleg3", Cochlea::iLLegJoint3},
    {"lleg4", Cochlea::iLLegJoint4},
    {"lleg5", Cochlea::iLLegJoint5},
    {"lleg6", Cochlea::iLLegJoint6},
    {"rleg1", Cochlea::iRLegJoint1},
    {"rleg2", Cochlea::iRLegJoint2},
    {"rleg3", Cochlea::iRLegJoint3},
    {"rleg4", Cochlea::iRLegJoint4},
    {"rleg5", Cochlea::iRLegJoint5},
    {"rleg6", Cochlea::iRLegJoint6},
    {"larm1", Cochlea::iLArmJoint1},
    {"larm2", Cochlea::iLArmJoint2},
    {"larm3", Cochlea::iLArmJoint3},
    {"larm4", Cochlea::iLArmJoint4},
    {"rarm1", Cochlea::iRArmJoint1},
    {"rarm2", Cochlea::iRArmJoint2},
    {"rarm3", Cochlea::iRArmJoint3},
    {"rarm4", Cochlea::iRArmJoint4},
    {"GYR", Cochlea::iGyro},
    {"torsogyro", Cochlea::iTorsoGyro},
    {"TCH", Cochlea::iTouch},
    {"lf", Cochlea::iFootLeft},
    {"rf", Cochlea::iFootRight},
    {"val", Cochlea::iVal},
    {"FRP", Cochlea::iForceResistancePerceptor},
    {"c", Cochlea::iContact},
    {"f", Cochlea::iForce},
    {"hear", Cochlea::iHear},
    {"P", Cochlea::iP},
    {"head", Cochlea::iBodyHead},
    {"rlowerarm", Cochlea::iBodyRLowerArm},
    {"llowerarm", Cochlea::iBodyLLowerArm},
    {"rfoot", Cochlea::iBodyRFoot},
    {"lfoot", Cochlea::iBodyLFoot},
    {"ACC", Cochlea::iAcc},
    {"a", Cochlea::iAccA},
};

struct PlayModeEntry {
  char const* name;
  Types::PlayMode mode;
};

PlayModeEntry const playModeNames[] = {
    {"BeforeKickOff", Types::BEFORE_KICKOFF},
    {"KickOff_Left", Types::KICKOFF_LEFT},
    {"KickOff_Right", Types::KICKOFF_RIGHT},
    {"PlayOn", Types::PLAY_ON},
    {"free_kick_left", Types::FREEKICK_LEFT},
    {"free_kick_right", Types::FREEKICK_RIGHT},
    {"Goal_Left", Types::GOAL_LEFT},
    {"Goal_Right", Types::GOAL_RIGHT},
    {"goal_kick_left", Types::GOAL_KICK_LEFT},
    {"goal_kick_right", Types::GOAL_KICK_RIGHT},
    {"corner_kick_left", Types::CORNER_KICK_LEFT},
    {"corner_kick_right", Types::CORNER_KICK_RIGHT},
    {"KickIn_Left", Types::KICKIN_LEFT},
    {"KickIn_Right", Types::KICKIN_RIGHT},
    {"GameOver", Types::GAME_OVER},
    // The current server's offside and direct free kicks restart play like a free kick of that side.
    {"offside_left", Types::FREEKICK_LEFT},
    {"offside_right", Types::FREEKICK_RIGHT},
    {"direct_free_kick_left", Types::FREEKICK_LEFT},
    {"direct_free_kick_right", Types::FREEKICK_RIGHT},
};

// Expanded from the same list as the enumeration, so an identifier's value is the index of its
// name.
char const* const infoNames[] = {
#define NALT_COCHLEA_NAME(name) #name,
    NALT_COCHLEA_INFO_IDS(NALT_COCHLEA_NAME)
#undef NALT_COCHLEA_NAME
};

// Other modules compute slots from these values.
static_assert(Cochlea::iVisionCenterCircle == 18 && Cochlea::iVisionBall == 43 &&
                  Cochlea::iHeadJoint1 == 58 &&
                  Cochlea::iHeadJoint1 + Types::NJOINTS - 1 == Cochlea::iRArmJoint4 && Cochlea::iGyro == 80 &&
                  Cochlea::iHear == 91 && Cochlea::iRLowerArmTeamMate1 == 99 && Cochlea::iAcc == 187 &&
                  Cochlea::iInfoID == 189,
              "identifier values");
// The extra one is iInfoID, the end marker: it has a name but no slot in the value arrays.
static_assert(sizeof(infoNames) / sizeof(infoNames[0]) == Cochlea::iInfoID + 1, "one name per identifier");

/// The last names stamp handed out, over all Cochleas (players of one process may run on threads).
std::atomic<unsigned> s_namesStamps{0};

} // namespace

Cochlea::Cochlea()
    : d_selfTransformGT(Eigen::Matrix4d::Zero()),
      d_heardMessage{-1, 0, std::string(), std::string()}, d_score{-1, -1}, d_forceOverride(true), d_now(0) {
  // Must come before the first addName: slotOf derives its mask from the size, which has to be a
  // power of two.
  d_names.resize(256);
  d_nameCount = 0;
  d_namesStamp = ++s_namesStamps;
  for (auto const& entry : perceptorNames)
    addName(entry.name, entry.id);
  for (auto const& entry : playModeNames)
    d_playModes.emplace(entry.name, entry.mode);
  // Times start at 0, so the first interval of a slot equals the message time itself: 12.5 for a
  // first message at 12.5.
  for (int i = 0; i < iInfoID; ++i) {
    d_info[i].setZero();
    d_timestamps[i] = 0;
    d_dts[i] = 0;
  }
}

Cochlea::~Cochlea() = default;

Cochlea::InfoID Cochlea::translateInfo(std::string const& name) const {
  NameSlot const& slot = slotOf(name);
  return slot.used ? slot.id : iNone;
}

// Copies the identifier as it is now; a later change to the target does not reach the alias. A
// target not yet in the table enters as iNone, and the alias then gets iNone too.
void Cochlea::setTranslation(std::string const& from, std::string const& to) {
  // Read the target first: adding from may move the table's entries.
  InfoID id = addName(to, iNone).id;
  addName(from, id).id = id;
  // addName renews the stamp just for new names; an existing name that changes its identifier
  // needs this one.
  d_namesStamp = ++s_namesStamps;
}

Cochlea::NameSlot const& Cochlea::slotOf(std::string const& name) const {
  // FNV-1a: server names are a few bytes long.
  std::uint32_t hash = 2166136261u;
  for (char c : name)
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  // With 256 slots the mask is 255 and keeps the low eight bits; folding in the upper half of the
  // hash first lets those bits count as well.
  std::size_t mask = d_names.size() - 1;
  std::size_t length = name.size();
  // Never full: some slot is empty.
  for (std::size_t at = (hash ^ hash >> 16) & mask;; at = (at + 1) & mask) {
    NameSlot const& slot = d_names[at];
    if (!slot.used)
      return slot;
    // Compared in line: a call to compare a few bytes would cost more than the comparison.
    if (slot.name.size() == length) {
      std::size_t same = 0;
      while (same < length && slot.name[same] == name[same])
        ++same;
      if (same == length)
        return slot;
    }
  }
}

Cochlea::NameSlot& Cochlea::slotOf(std::string const& name) {
  return const_cast<NameSlot&>(static_cast<Cochlea const&>(*this).slotOf(name));
}

Cochlea::NameSlot& Cochlea::addName(std::string const& name, InfoID id) {
  NameSlot* slot = &slotOf(name);
  if (slot->used)
    return *slot;
  // Keeps the table at most half full, which is also what ends the search in slotOf. With 256
  // slots 128 names fit; the 129th doubles the table to 512. Each kept name is placed anew, since
  // its position depends on the mask.
  if (2 * (d_nameCount + 1) > d_names.size()) {
    std::vector<NameSlot> old(2 * d_names.size());
    old.swap(d_names);
    for (auto& kept : old)
      if (kept.used)
        slotOf(kept.name) = std::move(kept);
    // The earlier pointer refers to the storage just replaced.
    slot = &slotOf(name);
  }
  ++d_nameCount;
  d_namesStamp = ++s_namesStamps;
  *slot = NameSlot{name, id, true};
  return *slot;
}

// Gives the enumerator's own spelling, not the server's: iGyro yields "iGyro", not "GYR".
std::string Cochlea::nameOf(InfoID id) {
  if (id < iNone || id > iInfoID || id == iVisionCenterCircle)
    return "???";
  return infoNames[id];
}

// The match is exact, including case: "PlayOn" is known, "playon" is not.
Types::PlayMode Cochlea::translatePlayMode(std::string const& name) const {
  auto found = d_playModes.find(name);
  return found == d_playModes.end() ? Types::UNKNOWN_PLAYMODE : found->second;
}

// The assertion vanishes in builds with NDEBUG, so callers must keep the identifier below iInfoID
// themselves.
Eigen::Vector4d Cochlea::getInfo(InfoID id) const {
  assert(id >= iNone && id < iInfoID);
  return d_info[id];
}

double Cochlea::getTimestamp(InfoID id) const {
  assert(id >= iNone && id < iInfoID);
  return d_timestamps[id];
}

double Cochlea::getDt(InfoID id) const {
  assert(id >= iNone && id < iInfoID);
  return d_dts[id];
}

// The interval is taken before the old time is overwritten. A slot last filled at 10.00 and
// stamped at 10.06 gets 0.06; a second stamp within the same message makes it 0.
void Cochlea::stamp(InfoID id) {
  d_dts[id] = d_now - d_timestamps[id];
  d_timestamps[id] = d_now;
}

} // namespace nalt
