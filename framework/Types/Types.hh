/*
 * Fixes the numbers behind joints, body parts, objects, play modes and sides, and declares static
 * helpers that name and classify them. The numbers carry meaning: they index the name tables,
 * uniform numbers are computed from Object values, and the world model adds offsets to PlayMode
 * values. Reordering an enum can therefore break code that never mentions the enumerator moved.
 */
#ifndef NALT_TYPES_HH
#define NALT_TYPES_HH

#include <string>

namespace nalt {

/// The names of the things the whole system talks about.
class Types {
public:
  enum Joint : int {
    HEAD1 = 0,
    HEAD2,
    LLEG1,
    LLEG2,
    LLEG3,
    LLEG4,
    LLEG5,
    LLEG6,
    RLEG1,
    RLEG2,
    RLEG3,
    RLEG4,
    RLEG5,
    RLEG6,
    LARM1,
    LARM2,
    LARM3,
    LARM4,
    RARM1,
    RARM2,
    RARM3,
    RARM4,
    NJOINTS
  };

  enum JointType : int { UNIVERSAL_JOINT = 1, HINGE_JOINT, TORQUE_JOINT, JOINTTYPE };

  enum BodyPart : int {
    HEAD = 0,
    NECK,
    TORSO,
    LOWERTORSO,
    LSHOULDER,
    LUPPERARM,
    LELBOW,
    LLOWERARM,
    LHAND1,
    LHAND2,
    RSHOULDER,
    RUPPERARM,
    RELBOW,
    RLOWERARM,
    RHAND1,
    RHAND2,
    LHIP1,
    LHIP2,
    LUPPERLEG,
    LLOWERLEG,
    LANKLE,
    LFOOT,
    RHIP1,
    RHIP2,
    RUPPERLEG,
    RLOWERLEG,
    RANKLE,
    RFOOT,
    NBODYPARTS
  };

  // TEAMMATE1 is 1 and the opponents follow TEAMMATE11 directly, so team mate 5 is the value 5 and
  // opponent 5 is 16. The flags must stay one unbroken run for isFlag().
  enum Object : int {
    BALL = 0,
    TEAMMATE1,
    TEAMMATE2,
    TEAMMATE3,
    TEAMMATE4,
    TEAMMATE5,
    TEAMMATE6,
    TEAMMATE7,
    TEAMMATE8,
    TEAMMATE9,
    TEAMMATE10,
    TEAMMATE11,
    OPPONENT1,
    OPPONENT2,
    OPPONENT3,
    OPPONENT4,
    OPPONENT5,
    OPPONENT6,
    OPPONENT7,
    OPPONENT8,
    OPPONENT9,
    OPPONENT10,
    OPPONENT11,
    FLAG1US,
    FLAG2US,
    FLAG1THEM,
    FLAG2THEM,
    GOAL1US,
    GOAL2US,
    GOAL1THEM,
    GOAL2THEM,
    CENTERCIRCLE,
    NOBJECTS
  };

  // The sided modes come in fours: left, right, us, them. WorldModel::teamRelative() relies on it:
  // KICKOFF_LEFT (2) becomes KICKOFF_US (4) for a team on the left and KICKOFF_THEM (5) for one on
  // the right.
  enum PlayMode : int {
    UNKNOWN_PLAYMODE = 0,
    BEFORE_KICKOFF,
    KICKOFF_LEFT,
    KICKOFF_RIGHT,
    KICKOFF_US,
    KICKOFF_THEM,
    PLAY_ON,
    FREEKICK_LEFT,
    FREEKICK_RIGHT,
    FREEKICK_US,
    FREEKICK_THEM,
    GOAL_LEFT,
    GOAL_RIGHT,
    GOAL_US,
    GOAL_THEM,
    GOAL_KICK_LEFT,
    GOAL_KICK_RIGHT,
    GOAL_KICK_US,
    GOAL_KICK_THEM,
    CORNER_KICK_LEFT,
    CORNER_KICK_RIGHT,
    CORNER_KICK_US,
    CORNER_KICK_THEM,
    KICKIN_LEFT,
    KICKIN_RIGHT,
    KICKIN_US,
    KICKIN_THEM,
    GAME_OVER
  };

  // The world model compares LEFT and RIGHT with the number it gets for the server's side, so 0
  // and 1 must keep their meaning.
  enum Side : int { LEFT = 0, RIGHT, UNKNOWN_SIDE };

  static std::string nameOf(PlayMode value);
  static std::string nameOf(Side value);
  static std::string nameOf(Joint value);
  static std::string nameOf(JointType value);
  static std::string nameOf(Object value);
  static std::string nameOf(BodyPart value);

  /// The value among 0..31 whose name is exactly the text, or the default.
  static PlayMode objectEnumFor(std::string const& name, PlayMode defaultValue);
  static Object objectEnumFor(std::string const& name, Object defaultValue);

  static bool isPlayer(Object o);
  static bool isTeamMate(Object o);
  static bool isOpponent(Object o);
  static bool isFlag(Object o);
  static bool isKeeper(Object o);
  static bool isMe(Object o);
  static int unumFor(Object o);
  static Object getTeamMateWithUnum(unsigned unum);
  static Object getOpponentWithUnum(unsigned unum);
  static int getMaxPlayer();
  // This is the highest opponent value, 22, and not a count of opponents.
  static int getMaxOpponent() { return OPPONENT11; }

  Types() = delete;
};

} // namespace nalt

#endif
