#ifndef VORN_UTIL_HH
#define VORN_UTIL_HH

#include "BodyPart/BodyPart.hh"
#include "ObjectInfo/ObjectInfo.hh"
#include "Ref/Ref.hh"
#include "Types/Types.hh"

#include <Eigen/Core>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nalt {
class Localizer;
}

namespace vorn {

/// Shared algorithms of the player: field tests and clamps, small geometry, questions about the other
/// players and the ball, obstacle avoidance and the legs' inverse kinematics. Static members only.
///
/// "Global" is the field frame (x toward the opponents' goal, y to the left, z up), "local" the agent's
/// upright frame (x right, y forward, z up, the agent at the origin). Everything that reads a model
/// takes it from its singleton and throws the singleton's error when it is missing.
///
/// Sources, by concern: Normalize.cc, OwnMotion.cc, Field.cc, Geometry.cc, GroundTruth.cc,
/// PlayerQueries.cc, Possession.cc, Avoidance.cc, LegKinematics.cc, BodyDynamics.cc.
class Util {
public:
  // --- Directions ---------------------------------------------------------------------------------

  /// Straight ahead in the local frame: the direction of last resort.
  static Eigen::Vector3d ahead() { return Eigen::Vector3d(0, 1, 0); }

  /// v scaled to length 1; a zero, vanishing or non-finite v gives fallback as it is given. The one way
  /// to normalise a direction in the player: no 0/0 ever reaches a goal or a joint. Callers pass the
  /// direction that fits when there is none (the facing, the previous direction, straight ahead).
  static Eigen::Vector3d normalizedOr(Eigen::Vector3d const& v, Eigen::Vector3d const& fallback = ahead());

  // --- A body's own numbers ------------------------------------------------------------------------

  /// Where the body's own numbers for the motion, kick or gait kick with this id stand: the path of the
  /// first "/conf/motion" element with that id (conf/motions-type<N>.xml puts them there) when the
  /// configuration holds one, else "". An id with an apostrophe cannot be quoted in the path: "".
  static std::string ownMotion(std::string const& id);
  /// The text of the body's own number at own + path (own from ownMotion; "": none), where it has one.
  static std::optional<std::string> ownText(std::string const& own, std::string const& path);

  // --- Field (sizes from the WorldModel) ----------------------------------------------------------

  /// Whether pos lies strictly inside our (ours) or their penalty area; a depth or width of exactly 0
  /// takes the configured one.
  static bool isInPenaltyArea(Eigen::Vector3d const& pos, bool ours, double depth, double width);
  /// Whether pos lies strictly inside the field shrunk by margin on every side (negative: grown).
  static bool isInField(Eigen::Vector3d const& pos, double margin);
  /// Clamps a field point onto the field shrunk by margin when it is not inside; z is kept.
  static void putIntoFieldGlobal(Eigen::Vector3d& pos, double margin);
  /// The same for a local point (through the field frame and back).
  static void putIntoFieldLocal(Eigen::Vector3d& pos, double margin);

  // --- Geometry -----------------------------------------------------------------------------------

  /// Whether p lies strictly inside the triangle abc (edges and corners are outside).
  static bool isInTriangle(Eigen::Vector3d const& p, Eigen::Vector3d const& a, Eigen::Vector3d const& b,
                           Eigen::Vector3d const& c);
  /// Whether the line through p along d crosses the section ab strictly between its ends (ground
  /// plane). A line parallel to the section never crosses it.
  static bool lineIntersectsLineSection(Eigen::Vector3d const& p, Eigen::Vector3d const& d,
                                        Eigen::Vector3d const& a, Eigen::Vector3d const& b);
  /// Bezier points; t is not clamped.
  static Eigen::Vector3d bezierQuad(Eigen::Vector3d const& p0, Eigen::Vector3d const& p1,
                                    Eigen::Vector3d const& p2, double t);
  static Eigen::Vector3d bezierCube(Eigen::Vector3d const& p0, Eigen::Vector3d const& p1,
                                    Eigen::Vector3d const& p2, Eigen::Vector3d const& p3, double t);
  /// The line through (xa, ya) and (xb, yb) at x, unclamped; ya when xa equals xb (no line).
  static float getLinearInterpolation(float x, float xa, float ya, float xb, float yb);
  /// The attraction curve a d^2 - b d^3, never below 0.
  static float getAttraction(float d, double a, double b);
  /// Triangle wave of period 2 pi and amplitude 1: 0 at 0, 1 at pi/2, -1 at 3 pi/2; odd in x.
  static double sawTooth(double x);

  // --- Ground truth (only when the server sends it; zero otherwise) -------------------------------

  static Eigen::Vector3d getSelfGT(bool flat);
  static Eigen::Vector3d getBallGT(bool flat);

  // --- Players ------------------------------------------------------------------------------------
  /// The localiser, from its singleton.
  static nalt::Localizer const& localizer();

  // The alive records of a list count, and the agent's own record, which the localiser never marks
  // alive, counts at its own estimated pose. Distances are in the ground plane.

  /// The record nearest pos (field frame), the earlier one on a tie; empty when none counts.
  /// Instances for nalt::PlayerInfo and nalt::DynamicObjectInfo.
  template <class T>
  static nalt::rf<T> getClosestToGlobal(std::vector<nalt::rf<T>> const& list, Eigen::Vector3d pos);
  /// The same with pos and the records in the local frame.
  template <class T>
  static nalt::rf<T> getClosestToLocal(std::vector<nalt::rf<T>> const& list, Eigen::Vector3d pos);
  static nalt::rf<nalt::PlayerInfo> getClosestOpponentToGlobal(Eigen::Vector3d pos);
  /// Among the team-mates, the agent included.
  static nalt::rf<nalt::PlayerInfo> getClosestTeamMateToGlobal(Eigen::Vector3d pos);
  static nalt::rf<nalt::PlayerInfo> getClosestOpponentToLocal(Eigen::Vector3d pos);
  static nalt::rf<nalt::PlayerInfo> getClosestTeamMateToLocal(Eigen::Vector3d pos);

  /// How many alive team-mates other than the agent are nearer the local point pos than the agent
  /// (with count false: 0 or 1). With ignoreLying, a lying team-mate counts only within margin of pos.
  static unsigned otherTeamMateCloserTo(Eigen::Vector3d const& pos, bool ignoreLying, double margin,
                                        bool count);
  /// Team-mates (the agent included, alive or not) whose field position is in the penalty area.
  static unsigned countTeamMatesInPenaltyArea(bool ours, double depth, double width);
  /// The local point p as player sees it: x to its right, y along its facing, z up, origin under it.
  /// A player whose facing is not known is taken to face the way the agent does.
  static Eigen::Vector3d convertMyLocalToOtherPlayersLocal(Eigen::Vector3d const& p,
                                                           nalt::rf<nalt::PlayerInfo> player);
  /// A player's facing in the local frame, flat and of length 1 (the agent's own: straight ahead).
  static Eigen::Vector3d facingLocal(nalt::PlayerInfo const& player);
  /// Whether the player's facing is known: the localiser has seen its body (always for the agent).
  static bool facingKnown(nalt::PlayerInfo const& player);
  /// Whether the rolling ball passes the agent strictly between where it is and where it will rest;
  /// then closest is the local point of its path nearest the agent.
  static bool checkBallPasses(Eigen::Vector3d& closest);

  // --- Ball possession ----------------------------------------------------------------------------

  /// The player holding the ball; empty when nobody does. Refreshed once per think cycle.
  static nalt::rf<nalt::PlayerInfo> s_possessor;
  /// A player within 0.5 of the ball with the ball in front of it takes possession (the last such in
  /// the list of all players, so an opponent wins over a team-mate); a possessor keeps it until the
  /// ball is more than 2.0 from it. Nothing changes while the ball's estimate is not alive.
  static void updatePossession();

  // --- Obstacle avoidance -------------------------------------------------------------------------

  /// How strongly the walk target is bent around each obstacle seen so far, in [0, 1].
  static std::map<nalt::rf<nalt::ObjectInfo>, double> s_avoidFactors;
  /// Seconds over which a factor of 1 fades to 0.
  static double s_avoidTime;
  /// Bends the local walk target around obstacle: a detour beside it, on the side nearer the straight
  /// path, at once when it blocks the path within radius, fading out after it no longer does. True
  /// when result is a bent target; a target at the agent is left as it is.
  static bool checkAvoid(Eigen::Vector3d& result, Eigen::Vector3d const& target,
                         nalt::rf<nalt::ObjectInfo> obstacle, double radius);
  /// Lets every avoid factor fade by one 0.02 s cycle.
  static void updateAvoidFactors();

  // --- Legs and body dynamics ---------------------------------------------------------------------

  typedef Eigen::Matrix<double, 6, 1> LegAngles;

  /// Leg joint angles (hip yaw-pitch first, radians) that put the ankle at the point given in the hip's
  /// frame (x right, y forward, z up, torso-aligned), with the hip yaw-pitch at yawPitch. Elements 1
  /// (hip pitch), 2 (hip roll) and 3 (knee) are set; 0, 4 and 5 stay 0. A point beyond the leg's reach
  /// is pulled onto it (with a line on standard output); no angle is ever not a number.
  static LegAngles jointAnglesForAnklePos(Eigen::Vector3d const& ankle, nalt::Types::Side side,
                                          double yawPitch);
  /// The farthest an ankle gets from its hip: thigh plus shank of the body's left leg (metres).
  static double legReach();
  /// Gradient of the distance from point to target along the joint's rotation.
  static double forwardKinematicsGrad(Eigen::Vector3d const& point, Eigen::Vector3d const& target,
                                      nalt::rf<nalt::Joint> joint);
  /// Centre of pressure under the feet, local frame.
  static Eigen::Vector3d getCOP();
  /// Total ground reaction force, local frame; prints both feet's forces and their sum.
  static Eigen::Vector3d getGRF();
  /// Zero-rate-of-angular-momentum point at the height of the feet, local frame.
  static Eigen::Vector3d getZRAM();

  Util() = delete;
};

} // namespace vorn

#endif
